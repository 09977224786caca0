#include "desktopsession.h"

#include "windowwords.h"

#include <QApplication>
#include <QList>
#include <QProcessEnvironment>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

constexpr const char *DesktopVariables[] = {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                                            "QT_QPA_PLATFORM"};

void writeError(const QByteArray &text)
{
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
}

// One thing Qt said while it opened the desktop.
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

// What Qt said while it opens the desktop, and whom to tell it to then. Qt may speak from
// another thread meanwhile (the accessibility bus), hence the lock.
struct Opening
{
    QtMessageHandler previous = nullptr;
    std::mutex lock;
    QList<HeldMessage> held;

    void sayHeld()
    {
        const std::lock_guard guard(lock);
        for (const HeldMessage &message : std::as_const(held)) {
            const char *category =
                message.category.isNull() ? nullptr : message.category.constData();
            const QMessageLogContext context(nullptr, 0, nullptr, category);
            previous(message.type, context, message.text);
        }
        held.clear();
    }
};

// The message handler is a plain function, called from inside Qt: this is where it finds the
// one opening under way.
Opening *opening = nullptr;

void holdWhileOpening(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        const std::lock_guard guard(opening->lock);
        opening->held.append({type, QByteArray(context.category), text});
        return;
    }
    // A platform is open: this is another fault, Qt's to report as it does.
    if (!QGuiApplication::platformName().isEmpty()) {
        opening->sayHeld();
        opening->previous(type, context, text);
        return;
    }
    // No platform could be opened. Qt's own last words tell to reinstall the application,
    // which would not help; what it said before tells why it failed.
    writeError(noDesktopMessage(QProcessEnvironment::systemEnvironment()));
    opening->sayHeld();
    // Nothing has been read or written yet, and Qt is halfway through making the application,
    // which must not be unwound: the program ends here, as a failure and not a crash.
    std::_Exit(1);
}

} // namespace

bool desktopNamed(const QProcessEnvironment &env)
{
    for (const char *name : DesktopVariables) {
        if (!env.value(QLatin1String(name)).isEmpty())
            return true;
    }
    return false;
}

QByteArray noDesktopMessage(const QProcessEnvironment &env)
{
    QStringList named;
    for (const char *name : DesktopVariables) {
        const QString value = env.value(QLatin1String(name));
        if (!value.isEmpty())
            named.append(QLatin1String(name) + u'=' + value);
    }
    return (DiaryWords::noDesktop(named) + u'\n').toUtf8();
}

std::unique_ptr<QApplication> openApplication(int &argc, char **argv)
{
    if (!desktopNamed(QProcessEnvironment::systemEnvironment())) {
        writeError(noDesktopMessage(QProcessEnvironment::systemEnvironment()));
        return nullptr;
    }
    Opening state;
    opening = &state;
    state.previous = qInstallMessageHandler(holdWhileOpening);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(state.previous);
    opening = nullptr;
    state.sayHeld();
    return app;
}
