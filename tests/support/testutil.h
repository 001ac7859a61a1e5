#pragma once
// Small helpers shared by every test program.
#include "platform/legacy/vberror.h"
#include "platform/ui/application.h"

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QStyleOption>
#include <QWidget>

#include <functional>
#include <ostream>
#include <random>

// QString in gtest's failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace testutil {

// One QApplication for the widget tests of a program, made on first use
// (offscreen unless the environment says otherwise).
inline QApplication& testApp()
{
    static int argc = 1;
    static char name[] = "vordane-test";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = [] {
        auto* a = new QApplication(argc, argv);
        ui::PrepareApplication();
        return a;
    }();
    return *app;
}

// A key held down as the window system sends it: the press, `repeats`
// presses marked as repeats (each after its release), then the release;
// each to the widget of w's window that has the focus by then.
inline void HoldKey(QWidget* w, int qtKey, int repeats, const QString& text = {})
{
    const auto send = [&](QEvent::Type type, bool repeat) {
        QWidget* focus = w->window()->focusWidget();
        QKeyEvent e(type, qtKey, Qt::NoModifier, text, repeat);
        QApplication::sendEvent(focus ? focus : w, &e);
    };
    send(QEvent::KeyPress, false);
    for (int i = 0; i < repeats; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    send(QEvent::KeyRelease, false);
}

// The widget is drawn with its focus mark: it has the focus and its window
// shows the focus, as after Tab.
inline bool ShowsFocusMark(const QWidget& w)
{
    QStyleOption o;
    o.initFrom(&w);
    return (o.state & QStyle::State_HasFocus) && (o.state & QStyle::State_KeyboardFocusChange);
}

// The number of the run-time error that f raises, 0 when none.
inline long errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const legacy::VbError& e) {
        return e.Number;
    }
    return 0;
}

// Seeded text for the round-trip generators: up to `maximo` characters,
// letters with, one time in `unoDe`, one of `raros`.
inline QString textoConRaros(std::mt19937& gen, const QString& raros, int maximo, int unoDe)
{
    QString t;
    for (int n = std::uniform_int_distribution<int>(0, maximo)(gen); n > 0; --n)
        t += std::uniform_int_distribution<int>(1, unoDe)(gen) == 1
                 ? raros[std::uniform_int_distribution<qsizetype>(0, raros.size() - 1)(gen)]
                 : QChar(u'a' + std::uniform_int_distribution<int>(0, 25)(gen));
    return t;
}

}  // namespace testutil
