#pragma once

// The registry of GNOME's address books through libebook, and the module's entry point.

#include "edsglib.h"
#include "eds/edsservice.h"

class EdsGlibService final : public EdsService
{
public:
    EdsGlibService();
    ~EdsGlibService() override;

    std::optional<QList<EdsBookInfo>> books(QString* error) override;
    std::unique_ptr<EdsBook> open(const QString& uid, QString* error) override;
    void watchBooks(std::function<void()> onChange) override;

    // Why no session bus can be used without starting one; empty when one can.
    static QString busProblem();

private:
    bool ensureRegistry(QString* error);
    static void onSourceEvent(ESourceRegistry* registry, ESource* source, gpointer self);

    EdsGlib::Ref<ESourceRegistry> m_registry;
    std::vector<std::function<void()>> m_watchers;
    std::unique_ptr<EdsGlib::ContextPump> m_pump;
};
