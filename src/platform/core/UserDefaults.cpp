#include "platform/core/UserDefaults.h"

#include "platform/core/FileWriting.h"
#include "platform/core/JSONNesting.h"
#include "platform/core/JSONReading.h"
#include "platform/core/Log.h"
#include "platform/core/XdgPaths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using nlohmann::json;
using namespace Qt::StringLiterals;

namespace tavlin::platform {

namespace {

// Far more than the settings of ten thousand reminders take.
constexpr qsizetype kMostBytes = 8 * 1024 * 1024;
// Deeper than any setting nests.
constexpr std::size_t kMostLevels = 64;

bool isNumberCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// A settings text other writers make that JSON does not allow, mended
// value by value so that one bad value costs only itself: bytes that are
// no UTF-8 become U+FFFD, and NaN and Infinity (what Python's json.dump
// writes for them) and numbers beyond a double null, which reads as the
// setting's default.
QByteArray withBadValuesMended(QByteArrayView bytes) {
    QByteArray text = QString::fromUtf8(bytes).toUtf8();
    QByteArray mended;
    mended.reserve(text.size());
    bool inString = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            mended.append(c);
            if (c == '\\' && i + 1 < text.size()) mended.append(text[++i]);
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        const QByteArrayView rest = QByteArrayView(text).sliced(i);
        bool replaced = false;
        for (const QByteArrayView word :
             {QByteArrayView("-Infinity"), QByteArrayView("Infinity"), QByteArrayView("NaN")})
            if (rest.startsWith(word)) {
                mended.append("null");
                i += word.size() - 1;
                replaced = true;
                break;
            }
        if (replaced) continue;
        if (c == '-' || (c >= '0' && c <= '9')) {
            qsizetype end = i;
            while (end < text.size() && isNumberCharacter(text[end])) ++end;
            const QByteArray number = text.sliced(i, end - i);
            bool read = false;
            (void)number.toDouble(&read);  // false beyond a double's range
            mended.append(read ? number : QByteArray("null"));
            i = end - 1;
            continue;
        }
        mended.append(c);
    }
    return mended;
}

QString badFileName(const QString& filePath) {
    return filePath + u".bad-"_s + QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd'T'HHmmss'Z'");
}

}  // namespace

QString UserDefaults::standardFilePath() { return configHome() + u"/Tavlin/settings.json"_s; }

QString UserDefaults::standardFilePath(const QProcessEnvironment& environment) {
    return configHome(environment) + u"/Tavlin/settings.json"_s;
}

json UserDefaults::parse(QByteArrayView bytes, bool* mended) {
    json parsed = readJSON(bytes);
    const bool mend = parsed.is_discarded();
    if (mended) *mended = mend;
    return mend ? readJSON(withBadValuesMended(bytes)) : parsed;
}

UserDefaults::UserDefaults(QString filePath) : filePath_(std::move(filePath)) { load(); }

// Only a regular file (or a link to one) is read: a FIFO or a device would
// hold the start for ever. A file too large or nested too deep to be
// settings is treated as one that does not parse.
void UserDefaults::load() {
    const ReadWholeFile read = readRegularFile(filePath_, kMostBytes);
    if (!read.bytes) {
        if (!read.whyNot.isEmpty()) cannotRead(read.whyNot);
        return;
    }
    const QByteArray& bytes = *read.bytes;
    if (bytes.size() > kMostBytes) return moveAside(u"is larger than settings can be"_s);
    if (jsonNestsDeeperThan(bytes, kMostLevels)) return moveAside(u"nests values more than 64 levels deep"_s);
    bool mended = false;
    json parsed = parse(bytes, &mended);
    if (mended && parsed.is_object())
        qCWarning(lcPlatform).noquote() << filePath_
                                        << "holds values JSON cannot hold; they read as their defaults, the "
                                           "other settings as they are";
    if (parsed.is_object()) values_ = std::move(parsed);
    else moveAside(u"is not a JSON object"_s);
}

void UserDefaults::cannotRead(const QString& reason) {
    qCWarning(lcPlatform).noquote() << "cannot read" << filePath_ << "-" << reason << "- settings stay in memory";
    writable_ = false;
}

void UserDefaults::moveAside(const QString& reason) {
    const QString aside = badFileName(filePath_);
    if (QFile::rename(filePath_, aside)) {
        qCWarning(lcPlatform).noquote() << filePath_ << reason + u"; moved it to"_s << aside << "and use the defaults";
        return;
    }
    qCWarning(lcPlatform).noquote() << filePath_ << reason + u" and cannot be moved aside; settings stay in memory"_s;
    writable_ = false;
}

QStringList UserDefaults::keys() const {
    QStringList keys;
    for (auto entry = values_.begin(); entry != values_.end(); ++entry)
        keys.append(QString::fromStdString(entry.key()));
    return keys;
}

json UserDefaults::object(std::string_view key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? json() : *found;
}

std::optional<QString> UserDefaults::string(std::string_view key) const {
    const json value = object(key);
    if (!value.is_string()) return std::nullopt;
    return QString::fromStdString(value.get<std::string>());
}

std::optional<QStringList> UserDefaults::stringArray(std::string_view key) const {
    const json value = object(key);
    if (!value.is_array()) return std::nullopt;
    QStringList strings;
    for (const json& element : value) {
        if (!element.is_string()) return std::nullopt;
        strings.append(QString::fromStdString(element.get<std::string>()));
    }
    return strings;
}

bool UserDefaults::boolean(std::string_view key) const {
    const json value = object(key);
    if (value.is_boolean()) return value.get<bool>();
    return value.is_number() && value.get<double>() != 0;
}

void UserDefaults::set(std::string_view key, json value) {
    if (value.is_null()) {
        removeObject(key);
        return;
    }
    json& stored = values_[std::string(key)];
    if (stored == value) return;
    stored = std::move(value);
    save();
}

void UserDefaults::removeObject(std::string_view key) {
    const auto found = values_.find(key);
    if (found == values_.end()) return;
    values_.erase(found);
    save();
}

void UserDefaults::save() const {
    if (!writable_) return;
    QDir().mkpath(QFileInfo(filePath_).absolutePath());
    QSaveFile file(filePath_);
    // Replace rather than throw on a string that is not UTF-8.
    const std::string text = values_.dump(2, ' ', false, json::error_handler_t::replace) + '\n';
    if (file.open(QIODevice::WriteOnly) && file.write(text.data(), qint64(text.size())) == qint64(text.size()) &&
        file.commit())
        return;
    qCWarning(lcPlatform) << "cannot write" << filePath_ << file.errorString();
}

}  // namespace tavlin::platform
