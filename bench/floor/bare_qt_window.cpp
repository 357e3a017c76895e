// The floor of start-up: the least a Qt window costs on this machine. A plain 790 x 717 widget that
// paints once, says so on its standard output ("window painted") and quits; it links Qt Widgets and
// nothing of the program, so it loads only the libraries, platform plugin and fonts any Qt window
// needs. bench_startup times it beside the program.

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class Window : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        p.setPen(Qt::white);
        p.drawText(10, 20, QStringLiteral("Fretlore"));
        if (!painted_) {
            painted_ = true;
            QTimer::singleShot(0, qApp, [] {
                std::fputs("window painted\n", stdout);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
    }

private:
    bool painted_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Window window;
    window.resize(790, 717);
    window.show();
    return app.exec();
}
