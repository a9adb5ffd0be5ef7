#include "platform/desktop/GnomeCustomShortcut.h"

#include "platform/core/Log.h"
#include "platform/desktop/KeyboardLayout.h"
#include "platform/desktop/LaunchCommandBinding.h"

#include <QProcess>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace tavlin::platform {

namespace {

constexpr int kGsettingsTimeoutMs = 5000;

// A GVariant string as gsettings reads it: quoted, its quotes and
// backslashes escaped.
QString quoted(const QString& text) {
    QString escaped = text;
    escaped.replace(u"\\"_s, u"\\\\"_s).replace(u"'"_s, u"\\'"_s);
    return u'\'' + escaped + u'\'';
}

// gsettings monitor processes, one per schema, each line of theirs a change.
class Monitors final : public QObject {
public:
    Monitors(const QProcessEnvironment& environment, const QList<QStringList>& schemas, std::function<void()> changed)
        : changed_(std::move(changed)) {
        for (const QStringList& schema : schemas) {
            auto* monitor = new QProcess(this);
            monitor->setProcessEnvironment(environment);
            monitor->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            connect(monitor, &QProcess::readyReadStandardOutput, this, [this, monitor] {
                monitor->readAllStandardOutput();
                changed_();
            });
            monitor->start(u"gsettings"_s, QStringList{u"monitor"_s} + schema);
        }
    }
    ~Monitors() override {
        for (QProcess* monitor : findChildren<QProcess*>()) {
            monitor->disconnect(this);
            monitor->kill();
            monitor->waitForFinished(kGsettingsTimeoutMs);
        }
    }

private:
    std::function<void()> changed_;
};

}  // namespace

GnomeCustomShortcut::GnomeCustomShortcut(QProcessEnvironment environment) : environment_(std::move(environment)) {}

std::optional<QString> GnomeCustomShortcut::gsettings(const QStringList& arguments) const {
    QProcess tool;
    tool.setProcessEnvironment(environment_);
    tool.start(u"gsettings"_s, arguments);
    if (!tool.waitForFinished(kGsettingsTimeoutMs) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0) {
        if (tool.state() != QProcess::NotRunning) tool.kill();
        qCInfo(lcKeys).noquote() << u"gsettings %1 failed: %2"_s.arg(
            arguments.join(u' '), QString::fromUtf8(tool.readAllStandardError()).trimmed());
        return std::nullopt;
    }
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

bool GnomeCustomShortcut::isAvailable() const {
    return gsettings({u"list-keys"_s, QString(listSchema)}).has_value() &&
           gsettings({u"list-keys"_s, entry()}).has_value();
}

std::optional<QStringList> GnomeCustomShortcut::entries() const {
    const std::optional<QString> list = gsettings({u"get"_s, QString(listSchema), QString(listKey)});
    if (!list) return std::nullopt;
    // "@as []" or "['/…/custom0/', '/…/tavlin/']"
    static const QRegularExpression item(uR"('((?:[^'\\]|\\.)*)')"_s);
    QStringList paths;
    for (const QRegularExpressionMatch& match : item.globalMatch(*list))
        paths << match.captured(1).replace(QRegularExpression(uR"(\\(.))"_s), u"\\1"_s);
    return paths;
}

bool GnomeCustomShortcut::setEntries(const QStringList& paths) {
    QStringList items;
    for (const QString& path : paths) items << quoted(path);
    const QString value = items.isEmpty() ? u"@as []"_s : u'[' + items.join(u", "_s) + u']';
    return gsettings({u"set"_s, QString(listSchema), QString(listKey), value}).has_value();
}

std::optional<QString> GnomeCustomShortcut::binding() const {
    const std::optional<QStringList> paths = entries();
    if (!paths || !paths->contains(QString(entryPath))) return std::nullopt;
    const std::optional<QString> value = gsettings({u"get"_s, entry(), u"binding"_s});
    static const QRegularExpression string(uR"(^'(.*)'$)"_s);
    const QRegularExpressionMatch match = string.match(value.value_or(QString()));
    if (!match.hasMatch() || match.captured(1).isEmpty()) return std::nullopt;
    return match.captured(1);
}

bool GnomeCustomShortcut::set(KeyChord chord) {
    const std::optional<QString> keys = accelerator(chord);
    std::optional<QStringList> paths = entries();
    if (!keys || !paths) return false;
    for (const auto& [key, value] :
         {std::pair{u"name"_s, QString(entryName)}, std::pair{u"command"_s, QString(LaunchCommandBinding::command)},
          std::pair{u"binding"_s, *keys}})
        if (!gsettings({u"set"_s, entry(), key, quoted(value)})) return false;
    if (paths->contains(QString(entryPath))) return true;
    paths->append(QString(entryPath));
    return setEntries(*paths);
}

bool GnomeCustomShortcut::remove() {
    std::optional<QStringList> paths = entries();
    if (!paths) return false;
    if (!paths->removeAll(QString(entryPath))) return true;
    if (!setEntries(*paths)) return false;
    return gsettings({u"reset-recursively"_s, entry()}).has_value();
}

std::unique_ptr<QObject> GnomeCustomShortcut::watch(std::function<void()> changed) const {
    return std::make_unique<Monitors>(
        environment_, QList<QStringList>{{QString(listSchema), QString(listKey)}, {entry()}}, std::move(changed));
}

std::optional<QString> GnomeCustomShortcut::accelerator(KeyChord chord) {
    return KeyboardLayout::current().notation(chord, {"<Control>"_L1, "<Alt>"_L1, "<Shift>"_L1, "<Super>"_L1, ""_L1});
}

QString GnomeCustomShortcut::words(const QString& binding) {
    static const QRegularExpression modifier(u"<([A-Za-z0-9]+)>"_s);
    QStringList parts;
    qsizetype end = 0;
    for (const QRegularExpressionMatch& match : modifier.globalMatch(binding)) {
        const QString name = match.captured(1).toLower();
        parts << (name == u"control"_s || name == u"primary"_s || name == u"ctrl"_s ? u"Ctrl"_s
                  : name == u"alt"_s                                                ? u"Alt"_s
                  : name == u"shift"_s                                              ? u"Shift"_s
                  : name == u"super"_s                                              ? u"Super"_s
                                                                                    : match.captured(1));
        end = match.capturedEnd();
    }
    const QString key = binding.sliced(end);
    parts << (key.size() == 1 ? key.toUpper() : key);
    return parts.join(u'+');
}

}  // namespace tavlin::platform
