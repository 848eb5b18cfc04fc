#pragma once

// The program's icon in the desktop's system tray, with its menu. activated() follows a click
// on the icon (which the program takes as a reopen). Without a tray the calls change nothing
// and isAvailable() says so.

#include <QIcon>
#include <QObject>
#include <QString>

class QMenu;
class QSystemTrayIcon;

class Tray : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~Tray() override;

    virtual bool isAvailable() const = 0;
    virtual void setIcon(const QIcon& icon) = 0;
    virtual void setToolTip(const QString& text) = 0;
    // The menu of the icon; the tray does not take it over.
    virtual void setContextMenu(QMenu* menu) = 0;
    virtual void setVisible(bool visible) = 0;

Q_SIGNALS:
    void activated();
};

// The real tray: a QSystemTrayIcon.
class SystemTray : public Tray
{
    Q_OBJECT

public:
    explicit SystemTray(QObject* parent = nullptr);
    ~SystemTray() override;

    bool isAvailable() const override;
    void setIcon(const QIcon& icon) override;
    void setToolTip(const QString& text) override;
    void setContextMenu(QMenu* menu) override;
    void setVisible(bool visible) override;

private:
    QSystemTrayIcon* m_icon;
};
