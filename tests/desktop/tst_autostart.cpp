/*
 * Checks the desktop entry that starts the program at login: where it lives, how it is switched on
 * and off, how it is read back and which command it holds. Autostart takes a folder and an Exec
 * value, so most tests point it at a temporary folder and look at the real file. setEnabled writes
 * or removes that file and isEnabled reads it, with the file as the state they share. The static
 * helpers frontProgram, execFor and execValueForProgram work out the command and are tested apart.
 */
#include "desktop/autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace {

// A file that cannot be opened gives an empty array, so the content checks of the caller fail.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file is closed when f goes out of scope, so the text is on disk for whoever reads it next.
// QVERIFY leaves this helper only: the failure is recorded, but the calling test goes on.
void write(const QString& path, const QByteArray& text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

class TestAutostart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void livesInTheUsersAutostartFolder()
    {
        // Needs XDG_CONFIG_HOME to be set in the test's environment; without it the expected path
        // would be just "/autostart".
        QCOMPARE(Autostart::defaultDirectory(),
                 qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart"));
        QCOMPARE(Autostart().filePath(),
                 Autostart::defaultDirectory() + QStringLiteral("/quillmere.desktop"));
    }

    // Switching on makes the folder and a valid entry; off removes it; both twice in a row.
    void writesAndRemovesTheEntry()
    {
        QTemporaryDir home;
        // Neither "config" nor "autostart" exists yet, so switching on has to make both levels.
        const QString dir = home.filePath(QStringLiteral("config/autostart"));
        const Autostart autostart(dir, QStringLiteral("quillmere"));
        QVERIFY(!autostart.isEnabled());
        // Switching off without an entry is a success, since the wanted state is already there.
        QVERIFY(autostart.setEnabled(false));

        QString error;
        QVERIFY(autostart.setEnabled(true, &error));
        QVERIFY(error.isEmpty());
        QVERIFY(autostart.setEnabled(true));
        QVERIFY(autostart.isEnabled());
        const QByteArray text = readAll(autostart.filePath());
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        QVERIFY(text.contains("\nType=Application\n"));
        // The line breaks on both sides make this match a whole line: neither a key that merely
        // ends in Exec nor a longer command would do.
        QVERIFY(text.contains("\nExec=quillmere\n"));
        QVERIFY(text.contains("\nName=Quillmere\n"));
        // Nothing is left over from the atomic write.
        QCOMPARE(QDir(dir).entryList(QDir::Files),
                 QStringList{QStringLiteral("quillmere.desktop")});

        const QString validator =
            QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        // The validator is an extra where it is installed; without it the checks above stand
        // alone.
        if (!validator.isEmpty()) {
            QProcess p;
            p.start(validator, {autostart.filePath()});
            QVERIFY(p.waitForFinished(10000));
            QCOMPARE(p.exitCode(), 0);
            // A warning can come with exit code 0, so the output has to be empty too.
            QCOMPARE(p.readAllStandardOutput(), QByteArray());
        }

        QVERIFY(autostart.setEnabled(false));
        QVERIFY(!QFile::exists(autostart.filePath()));
        QVERIFY(!autostart.isEnabled());
    }

    // An entry the user or the desktop switched off inside counts as off.
    void anEntrySwitchedOffInsideIsOff_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("plain") << QByteArray("[Desktop Entry]\nExec=quillmere\n") << true;
        QTest::newRow("hidden") << QByteArray("[Desktop Entry]\nHidden=true\n") << false;
        // The value counts, not the presence of the key.
        QTest::newRow("hidden false") << QByteArray("[Desktop Entry]\nHidden=false\n") << true;
        // The blanks around the equals sign belong to the case: the reader has to accept them.
        QTest::newRow("desktop switch")
            << QByteArray("[Desktop Entry]\nX-GNOME-Autostart-enabled = false\n") << false;
    }

    void anEntrySwitchedOffInsideIsOff()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, enabled);
        QTemporaryDir dir;
        const Autostart autostart(dir.path(), QStringLiteral("quillmere"));
        // Written past Autostart, as another program would do it, so that isEnabled meets a file
        // it did not make.
        write(autostart.filePath(), text);
        QCOMPARE(autostart.isEnabled(), enabled);
        // Switching on again replaces it with our own entry.
        QVERIFY(autostart.setEnabled(true));
        QVERIFY(autostart.isEnabled());
    }

    // A folder that cannot be written leaves everything as it was and says why.
    void aFailedWriteIsReported()
    {
        // Root ignores permission bits, so the write below would succeed and the test would prove
        // nothing.
        if (geteuid() == 0)
            QSKIP("root writes everywhere");
        QTemporaryDir dir;
        // The folder can still be read and entered; only making a file in it fails.
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const Autostart autostart(dir.path(), QStringLiteral("quillmere"));
        QString error;
        QVERIFY(!autostart.setEnabled(true, &error));
        QVERIFY2(error.contains(autostart.filePath()), qPrintable(error));
        QVERIFY(!QFile::exists(autostart.filePath()));
        // Gives the write permission back before QTemporaryDir removes the folder.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
    }

    void quotesAProgramPathWhereTheDesktopNeedsIt_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "/usr/bin/quillmere"
                               << "/usr/bin/quillmere";
        QTest::newRow("blank") << "/opt/my apps/quillmere"
                               << "\"/opt/my apps/quillmere\"";
        // Two layers of escaping: quoting puts a backslash before the quote and the dollar, and
        // the string rules of desktop entries then double each backslash. So a"b becomes a\\"b.
        QTest::newRow("quote and dollar") << "/tmp/a\"b$c/quillmere"
                                          << "\"/tmp/a\\\\\"b\\\\$c/quillmere\"";
        // One backslash becomes two by quoting and four by the string rules.
        QTest::newRow("backslash") << "/tmp/a\\b/quillmere"
                                   << "\"/tmp/a\\\\\\\\b/quillmere\"";
        // A percent sign starts a field code in Exec, so it is doubled. It does not call for
        // quotes by itself.
        QTest::newRow("percent") << "/tmp/100%/quillmere"
                                 << "/tmp/100%%/quillmere";
    }

    void quotesAProgramPathWhereTheDesktopNeedsIt()
    {
        QFETCH(QString, program);
        QFETCH(QString, value);
        QCOMPARE(Autostart::execValueForProgram(program), value);
    }

    // At login the same command starts as from the menu: the front, never the desktop
    // program that runs in its place (which would not find a running Quillmere).
    void startsTheFrontAsTheMenuEntryDoes()
    {
        QTemporaryDir dir;
        const QString front = dir.filePath(QStringLiteral("quillmere"));
        const QString desktop = dir.filePath(QStringLiteral("quillmere-desktop"));
        // Real files, because frontProgram looks on disk for the front beside the desktop program:
        // removing it below changes the answer.
        for (const QString& program : {front, desktop}) {
            write(program, "#!/bin/sh\n");
            QVERIFY(QFile::setPermissions(program, QFileDevice::ReadOwner |
                                                       QFileDevice::WriteOwner |
                                                       QFileDevice::ExeOwner));
        }
        QCOMPARE(Autostart::frontProgram(desktop), front);
        QCOMPARE(Autostart::frontProgram(front), front);
        // The second argument is the path at which the bare name is found. If it is the front
        // itself, the short name is enough.
        QCOMPARE(Autostart::execFor(Autostart::frontProgram(desktop), front),
                 QStringLiteral("quillmere"));
        // With nothing found, or with another copy found as in the next check, the bare name would
        // fail or start the wrong program, so the full path is kept.
        QCOMPARE(Autostart::execFor(Autostart::frontProgram(desktop), QString()), front);
        QCOMPARE(Autostart::execFor(front, QStringLiteral("/usr/bin/quillmere")), front);

        // A desktop program with no front beside it can only start itself.
        QVERIFY(QFile::remove(front));
        QCOMPARE(Autostart::frontProgram(desktop), desktop);
    }
};

QTEST_GUILESS_MAIN(TestAutostart)
#include "tst_autostart.moc"
