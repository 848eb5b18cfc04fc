#pragma once

// The screens as the announcement sees them: each screen's usable rectangle (without panels and
// docks) in Qt's global coordinates, in the order of QGuiApplication::screens(), and the primary
// screen, against which the corner placement converts between Qt's coordinates (origin top left,
// y down) and the announcement's own (origin bottom left of the primary screen, y up).

#include <QList>
#include <QObject>
#include <QRect>

class ScreenInfo : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~ScreenInfo() override;

    // The usable rectangle of every screen, in the platform's order of screens.
    virtual QList<QRect> availableGeometries() const = 0;
    // The whole rectangle of every screen, in the same order.
    virtual QList<QRect> geometries() const = 0;
    // The primary screen's usable and whole rectangles; empty rectangles without any screen.
    virtual QRect primaryAvailableGeometry() const = 0;
    virtual QRect primaryGeometry() const = 0;
    // Whether a compositor shows the windows' alpha (asked again at each show: one may start
    // or stop at any time).
    virtual bool isCompositing() const = 0;

Q_SIGNALS:
    // A screen came or went, or a usable rectangle changed.
    void changed();
};

// The real screens: QGuiApplication::screens() and availableGeometry().
class SystemScreenInfo : public ScreenInfo
{
    Q_OBJECT

public:
    explicit SystemScreenInfo(QObject* parent = nullptr);

    QList<QRect> availableGeometries() const override;
    QList<QRect> geometries() const override;
    QRect primaryAvailableGeometry() const override;
    QRect primaryGeometry() const override;
    bool isCompositing() const override;

private:
    void watch(class QScreen* screen);
};
