#include "mcp/HTTPRequest.h"

#include "platform/core/Text.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace tavlin::mcp {

std::optional<QString> HTTPRequest::header(const QString& name) const {
    const auto found = headers.find(platform::lowercasedPosix(name));
    if (found == headers.end()) return std::nullopt;
    return found->second;
}

QString HTTPRequest::path() const {
    const qsizetype query = target.indexOf(u'?');
    return query < 0 ? target : target.first(query);
}

bool HTTPRequest::asksToClose() const {
    const std::optional<QString> connection = header(u"connection"_s);
    if (!connection) return false;
    for (const QString& option : connection->split(u','))
        if (platform::lowercasedPosix(platform::trimmedWhitespace(option)) == u"close"_s) return true;
    return false;
}

}  // namespace tavlin::mcp
