// The desktop install: `cmake --install` into an empty folder, then the checkers of the desktop
// entry and the AppStream metadata, and the manual page as man shows it.

#include "app/cli.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fretlore {
namespace {

// Result of one child process: status stays -1 when the program did not finish within the wait,
// and output holds its standard output and error together.
struct ProcessResult {
    int status = -1;
    QString output;
};

// Runs one program to its end, with up to two minutes allowed. On a timeout the status is -1 and
// the output names the program and Qt's error string. Otherwise the exit code and the whole merged
// output are returned as UTF-8.
ProcessResult run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With MANWIDTH at 1000, man lays each paragraph on very wide lines, so the words of a usage
    // line are not broken across lines before the text is searched below.
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("1000"));
    process.setProcessEnvironment(env);
    process.start(program, args);
    if (!process.waitForFinished(120000))
        return {-1, QStringLiteral("%1 did not finish: %2").arg(program, process.errorString())};
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

TEST(DesktopInstall, InstallsValidDesktopFilesIconsAndAManualWithEveryCommand)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    // Installs the build tree named by FRETLORE_BINARY_DIR into the empty temporary prefix. Every
    // later check reads from that prefix, so a failure here stops the test.
    const ProcessResult install =
        run(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(FRETLORE_BINARY_DIR),
                                      QStringLiteral("--prefix"), prefix.path()});
    ASSERT_EQ(install.status, 0) << install.output.toStdString();
    const QDir root(prefix.path());

    EXPECT_TRUE(QFileInfo(root.filePath(QStringLiteral("bin/fretlore"))).isExecutable());
    // Size 48, for example, looks for share/icons/hicolor/48x48/apps/fretlore.png; a failure
    // reports the size.
    for (int size : {16, 32, 48, 128, 256})
        EXPECT_TRUE(
            QFile::exists(root.filePath(QStringLiteral("share/icons/hicolor/%1x%1/apps/fretlore.png").arg(size))))
            << size;

    const ProcessResult desktop =
        run(QStringLiteral("desktop-file-validate"),
            {root.filePath(QStringLiteral("share/applications/org.fretlore.Fretlore.desktop"))});
    EXPECT_EQ(desktop.status, 0) << desktop.output.toStdString();
    // The validator can exit with 0 and still print hints, so its output must also be empty.
    EXPECT_EQ(desktop.output.trimmed(), QString()) << "no errors, warnings or hints";

    const ProcessResult metainfo =
        run(QStringLiteral("appstreamcli"),
            {QStringLiteral("validate"), QStringLiteral("--no-net"),
             root.filePath(QStringLiteral("share/metainfo/org.fretlore.Fretlore.metainfo.xml"))});
    // --no-net keeps the validation offline. Only the exit status is checked here, unlike the
    // desktop file.
    EXPECT_EQ(metainfo.status, 0) << metainfo.output.toStdString();

    const ProcessResult manual =
        run(QStringLiteral("man"), {QStringLiteral("-l"), QStringLiteral("-P"), QStringLiteral("cat"),
                                    root.filePath(QStringLiteral("share/man/man1/fretlore.1"))});
    ASSERT_EQ(manual.status, 0) << manual.output.toStdString();
    EXPECT_FALSE(manual.output.contains(QStringLiteral("warning"))) << manual.output.toStdString();
    // Justified text may hold extra blanks; words stay whole on a line this wide.
    const QString text = manual.output.simplified();
    // For each command cli::commands lists, the manual must hold both its usage line and its
    // summary, compared with runs of blanks collapsed.
    for (const cli::Command& command : cli::commands()) {
        // Each command's usage line, as --help writes it, heads its entry.
        const QString usage = cli::usageLine(command).simplified();
        EXPECT_TRUE(text.contains(usage)) << usage.toStdString();
        EXPECT_TRUE(text.contains(toQString(command.summary).simplified())) << command.name;
    }
}

} // namespace
} // namespace fretlore
