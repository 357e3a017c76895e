#pragma once
// The one place that errors escaping an event handler end up.

#include <QApplication>
#include <QDialog>
#include <QString>

namespace fretlore {

// The "Error!" window: a picture and a "Close" button, no detail of the error.
class ErrorWindow : public QDialog {
    Q_OBJECT
public:
    explicit ErrorWindow(QWidget* parent = nullptr);
};

// Decides what an unhandled error does: shows the error window when the switch file exists,
// otherwise drops the error. Either way the program goes on.
class ErrorHandler {
public:
    // The switch file is "exception.txt" beside the executable.
    static QString defaultSwitchFile();

    void setSwitchFile(const QString& path) { switchFile_ = path; }
    const QString& switchFile() const { return switchFile_; }
    void setErrorWindow(ErrorWindow* window) { window_ = window; }
    ErrorWindow* errorWindow() const { return window_; }

    void handle();
    int handledCount() const { return handled_; }

private:
    QString switchFile_ = defaultSwitchFile();
    ErrorWindow* window_ = nullptr;
    int handled_ = 0;
};

// Routes every exception out of an event handler to the error handler instead of ending the program.
class FretloreApplication : public QApplication {
    Q_OBJECT
public:
    FretloreApplication(int& argc, char** argv);
    ~FretloreApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

    static ErrorHandler& errorHandler();
};

} // namespace fretlore
