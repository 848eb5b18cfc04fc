#pragma once

// One of GNOME's address books through libebook: the contacts' raw cards, a card fetched
// alone, a card sent back, and a view that reports every later change.

#include "edsglib.h"
#include "eds/edsservice.h"

class EdsGlibBook final : public EdsBook
{
public:
    explicit EdsGlibBook(EBookClient* client);
    ~EdsGlibBook() override;

    bool isReadOnly() const override;
    bool listCards(std::vector<EdsCard>* cards, QString* error) override;
    std::optional<QByteArray> fetchCard(const QString& uid, QString* error) override;
    bool modifyCard(const QByteArray& vcard, QString* error) override;
    bool watch(std::function<void(Changes)> onChange, QString* error) override;

private:
    static void onObjects(EBookClientView* view, GSList* contacts, gpointer self);
    static void onRemoved(EBookClientView* view, GSList* uids, gpointer self);

    EdsGlib::Ref<EBookClient> m_client;
    EdsGlib::Ref<EBookClientView> m_view;
    std::function<void(Changes)> m_onChange;
    std::unique_ptr<EdsGlib::ContextPump> m_pump;
};
