#include "announcewindow/mailto.h"

QUrl mailtoUrl(const QString& address)
{
    // Only the unreserved characters and the "@" of the address stay as they are.
    const QByteArray encoded = QUrl::toPercentEncoding(address, QByteArrayLiteral("@"));
    return QUrl::fromEncoded(QByteArrayLiteral("mailto:") + encoded, QUrl::StrictMode);
}
