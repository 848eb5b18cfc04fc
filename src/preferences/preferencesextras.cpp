#include "desktop/autostart.h"
#include "platform/settingsstore.h"
#include "preferences/preferencescontroller.h"
#include "settings/settingskeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

// The controls for what the announcement and the address book need beyond the core settings:
// the screen, the editor command, the start at login and the update switch.

namespace {

bool isOn(const QCheckBox* box)
{
    return box->checkState() == Qt::Checked;
}

} // namespace

void PreferencesController::fillScreens()
{
    QComboBox* combo = m_ui.announceScreen;
    combo->clear();
    combo->addItem(tr("Primary screen"), -1);
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i) {
        const QScreen* screen = screens.at(i);
        const QString name = screen->name().isEmpty() ? tr("Screen %1").arg(i + 1) : screen->name();
        combo->addItem(QStringLiteral("%1 (%2 × %3)")
                           .arg(name)
                           .arg(screen->geometry().width())
                           .arg(screen->geometry().height()),
                       i);
    }
    const qint64 stored = m_settings.integerForKey(Keys::AnnounceScreen);
    if (stored >= screens.size()) {
        // A screen that is not connected now keeps its place, so the choice is not lost.
        combo->addItem(tr("Screen %1 (not connected)").arg(stored + 1), int(stored));
    }
    const int index = combo->findData(int(stored < 0 ? -1 : stored));
    combo->setCurrentIndex(std::max(index, 0));
}

void PreferencesController::announceScreenAction()
{
    if (m_filling)
        return;
    m_settings.setInteger(m_ui.announceScreen->currentData().toInt(), Keys::AnnounceScreen);
    Q_EMIT cornerChanged();
}

void PreferencesController::automaticallyCheckForUpdateAction()
{
    if (m_filling)
        return;
    m_updater->setAutomaticallyChecksForUpdates(isOn(m_ui.automaticallyCheckForUpdate));
}

void PreferencesController::startAtLoginAction()
{
    if (m_filling)
        return;
    QString error;
    if (m_autostart->setEnabled(isOn(m_ui.startAtLogin), &error)) {
        showProblem(QString());
        return;
    }
    // The box shows what is on disk, not what was asked for.
    const QSignalBlocker blocker(m_ui.startAtLogin);
    m_ui.startAtLogin->setChecked(m_autostart->isEnabled());
    showProblem(tr("Start at login could not be changed: %1").arg(error));
}

void PreferencesController::addressBookEditorAction()
{
    if (m_filling)
        return;
    m_settings.setObject(m_ui.addressBookEditor->text(), Keys::AddressBookEditor);
}

void PreferencesController::showProblem(const QString& text)
{
    m_ui.problem->setText(text);
    m_ui.problem->setVisible(!text.isEmpty());
}
