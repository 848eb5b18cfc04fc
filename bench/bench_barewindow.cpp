// The floor of the application's start-up: a bare Qt program showing one translucent,
// frameless window with a table of 20 rows, as the announcement is.

#include <QApplication>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.setWindowTitle(QStringLiteral("bare window"));
    auto* layout = new QVBoxLayout(&window);
    auto* table = new QTableWidget(20, 3, &window);
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 3; ++c)
            table->setItem(r, c,
                           new QTableWidgetItem(QStringLiteral("Row %1, column %2").arg(r).arg(c)));
    layout->addWidget(table);
    window.resize(420, 480);
    window.show();
    return app.exec();
}
