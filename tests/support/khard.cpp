/*
 * Drives the khard program as a child process. The constructor finds the program and writes a
 * configuration that names one folder; run() starts khard on it and collects the output.
 * editField() goes through run() twice, first to read the contact as YAML and then to hand back
 * the changed form.
 */
#include "khard.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

Khard::Khard(const QString& home, const QString& vdir, const QByteArray& vcardVersion)
    : m_program(QStandardPaths::findExecutable(QStringLiteral("khard"))), m_home(home),
      m_config(home + QStringLiteral("/khard.conf"))
{
    QFile conf(m_config);
    if (conf.open(QIODevice::WriteOnly))
        conf.write("[addressbooks]\n[[test]]\npath = " + QFile::encodeName(vdir) +
                   "/\n\n[general]\ndebug = no\ndefault_action = list\neditor = /bin/false\n"
                   "merge_editor = /bin/false\n\n[vcard]\npreferred_version = " + vcardVersion + "\n");
}

QString Khard::run(const QStringList& arguments, const QByteArray& input, int* exitCode) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // All three variables point below m_home, so folders that khard derives from them stay in the
    // scratch home.
    env.insert(QStringLiteral("HOME"), m_home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home + QStringLiteral("/data"));
    p.setProcessEnvironment(env);
    p.start(m_program, QStringList{QStringLiteral("-c"), m_config} + arguments);
    p.write(input);
    // The end of input keeps khard from waiting for more than was given.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000))
        qWarning("khard did not finish");
    // A crash has no exit code of its own and is reported as -1.
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

int Khard::editField(const QString& uid, const QString& field, const QString& value) const
{
    QString yaml = run({QStringLiteral("show"), QStringLiteral("--format"), QStringLiteral("yaml"),
                        QStringLiteral("-u"), uid});
    // Only a line that starts with the field name matches: for the field "Note", "Note : old"
    // becomes "Note: new", while an indented "Note" stays.
    yaml.replace(QRegularExpression(QStringLiteral("^%1\\s*:.*$").arg(QRegularExpression::escape(field)),
                                    QRegularExpression::MultilineOption),
                 field + QStringLiteral(": ") + value);
    QFile edit(m_home + QStringLiteral("/edit.yaml"));
    if (!edit.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    edit.write(yaml.toUtf8());
    // Closing flushes the text to disk before khard opens the file by name.
    edit.close();
    int rc = -1;
    run({QStringLiteral("edit"), QStringLiteral("-u"), uid, QStringLiteral("-i"), edit.fileName()},
        "y\n", &rc);
    return rc;
}
