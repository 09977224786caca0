#include "fatmount.h"

#include "testfiles.h"

#include <QFile>
#include <QProcess>

#include <unistd.h>

FatMount::FatMount(const QString &image, const QString &mountPoint,
                   const QMap<QString, QByteArray> &files, bool readOnly)
    : m_image(image), m_mountPoint(mountPoint), m_readOnly(readOnly)
{
    if (::geteuid() != 0) {
        m_why = QStringLiteral("only root may mount it");
        return;
    }
    if (!run(QStringLiteral("mkfs.vfat"), {QStringLiteral("-C"), image, QStringLiteral("4096")}))
        return;
    for (auto file = files.begin(); file != files.end(); ++file) {
        const QString source = image + QStringLiteral(".file");
        if (!TestFiles::write(source, file.value()) ||
            !run(QStringLiteral("mcopy"),
                 {QStringLiteral("-i"), image, source, QStringLiteral("::") + file.key()}))
            return;
        QFile::remove(source);
    }
    mount();
}

FatMount::~FatMount()
{
    unmount();
}

bool FatMount::unmount()
{
    // Lazily, as the kernel lets go of a pulled stick: what is open on it stays open.
    if (m_mounted)
        m_mounted = !run(QStringLiteral("fusermount"),
                         {QStringLiteral("-u"), QStringLiteral("-z"), m_mountPoint});
    return !m_mounted;
}

bool FatMount::mount()
{
    if (!m_mounted)
        m_mounted =
            run(QStringLiteral("fusefat"),
                {QStringLiteral("-o"), m_readOnly ? QStringLiteral("ro") : QStringLiteral("rw+"),
                 m_image, m_mountPoint});
    return m_mounted;
}

bool FatMount::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // mtools takes names in the locale's encoding, and checks nothing of the image's maker.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("MTOOLS_SKIP_CHECK"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (process.waitForFinished() && process.exitStatus() == QProcess::NormalExit &&
        process.exitCode() == 0)
        return true;
    m_why = program + QStringLiteral(": ") + process.errorString() +
            QString::fromLocal8Bit(process.readAllStandardError());
    return false;
}
