#include "platform/ui/keys.h"

#include "qt_app.h"

#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

TEST(Keys, QtKeysToRuntimeCodes)
{
    const struct {
        int qt;
        Qt::KeyboardModifiers mods;
        int vb;
    } casos[] = {
        {Qt::Key_Return, Qt::NoModifier, 13},  {Qt::Key_Enter, Qt::KeypadModifier, 13},
        {Qt::Key_Escape, Qt::NoModifier, 27},  {Qt::Key_Up, Qt::NoModifier, 38},
        {Qt::Key_Down, Qt::NoModifier, 40},    {Qt::Key_F12, Qt::NoModifier, 123},
        {Qt::Key_A, Qt::NoModifier, 65},       {Qt::Key_5, Qt::NoModifier, 53},
        {Qt::Key_5, Qt::KeypadModifier, 101},  {Qt::Key_Plus, Qt::KeypadModifier, 107},
        {Qt::Key_Plus, Qt::NoModifier, 0},     {Qt::Key_Space, Qt::NoModifier, 32},
        {Qt::Key_Backspace, Qt::NoModifier, 8}, {Qt::Key_Delete, Qt::NoModifier, 46},
    };
    for (const auto& c : casos) EXPECT_EQ(ui::vbKeyCode(c.qt, c.mods), c.vb) << std::hex << c.qt;
    EXPECT_EQ(ui::vbShiftState(Qt::ShiftModifier | Qt::AltModifier), 5);
    EXPECT_EQ(ui::vbShiftState(Qt::ControlModifier), 2);
}

TEST(Keys, TypedCharacters)
{
    EXPECT_EQ(ui::keyAscii(QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, "A")), 65);
    EXPECT_EQ(ui::keyAscii(QKeyEvent(QEvent::KeyPress, Qt::Key_Comma, Qt::NoModifier, ",")), 44);
    EXPECT_EQ(ui::keyAscii(QKeyEvent(QEvent::KeyPress, Qt::Key_Ntilde, Qt::NoModifier, QString::fromUtf8("ñ"))), 241);
    EXPECT_EQ(ui::keyAscii(QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r")), 13);
    EXPECT_EQ(ui::keyAscii(QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier)), 27);
    EXPECT_EQ(ui::keyAscii(QKeyEvent(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier)), 0);
    EXPECT_EQ(ui::keyAscii(QKeyEvent(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, "\x7f")), 0);
    EXPECT_EQ(ui::keyAscii(QKeyEvent(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, "\x03")), 0);
}

// Enter on a focused button presses it once; not with Ctrl or Alt, when disabled, or on a check box. A key repeat
// presses no button: neither the focused one nor, from a box, its window's default button.
TEST(Keys, EnterOnAFocusedButtonPressesIt)
{
    testApp();
    QWidget ventana;
    QPushButton boton(QStringLiteral("&Aceptar"), &ventana), apagado(QStringLiteral("&Cancelar"), &ventana);
    QToolButton herramienta(&ventana);
    QCheckBox marca(QStringLiteral("Marca"), &ventana);
    apagado.setEnabled(false);
    QDialog caja;
    QLineEdit texto(&caja);
    QPushButton porDefecto(QStringLiteral("Aceptar"), &caja);
    porDefecto.setDefault(true);
    const struct {  // en: the box the key reaches, when not the button
        QAbstractButton* b; QKeyCombination tecla; int pulsado; bool repite = false; QWidget* en = nullptr;
    } casos[] = {
        {&boton, Qt::Key_Return, 1}, {&boton, Qt::KeypadModifier | Qt::Key_Enter, 1}, {&herramienta, Qt::Key_Return, 1},
        {&boton, Qt::ControlModifier | Qt::Key_Return, 0}, {&boton, Qt::AltModifier | Qt::Key_Return, 0},
        {&apagado, Qt::Key_Return, 0}, {&marca, Qt::Key_Return, 0},
        {&boton, Qt::Key_Return, 0, true}, {&herramienta, Qt::KeypadModifier | Qt::Key_Enter, 0, true},
        {&porDefecto, Qt::Key_Return, 1, false, &texto}, {&porDefecto, Qt::Key_Return, 0, true, &texto},
    };
    for (const auto& c : casos) {
        int pulsado = 0;
        caja.show();  // a press of its default button closes it
        const auto conexion = QObject::connect(c.b, &QAbstractButton::clicked, [&] { ++pulsado; });
        QKeyEvent tecla(QEvent::KeyPress, c.tecla.key(), c.tecla.keyboardModifiers(), QStringLiteral("\r"), c.repite);
        QApplication::sendEvent(c.en ? c.en : c.b, &tecla);
        QObject::disconnect(conexion);
        EXPECT_EQ(pulsado, c.pulsado) << c.b->metaObject()->className() << " " << std::hex << c.tecla.toCombined()
                                      << (c.repite ? " repeated" : "");
    }
    EXPECT_FALSE(marca.isChecked());
}

}  // namespace
