#pragma once

#include "data/lookups/Personal.h"
#include "dialogs/BotonesPaginados.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QFont>
#include <QString>

#include <array>
#include <vector>

namespace kuz::dialogs {

// "Selección de camarero": the staff of a department on thirty touch keys, 28 a page;
// bCamarero(0) turns to the previous page and bCamarero(29) to the next. The caller sets
// `frm` and `oControl` and shows it through Modal::run; the department and what a choice
// writes depend on the caller's name (fKUZ: code and name; FrmPlaV: the code only; frmMesa,
// frmX and others: the code into `oControl`). A key of a waiter with a password asks it on
// the keypad; a wrong one says so and closes without writing.
class frmIntroCam : public platform::Form
{
    Q_OBJECT
public:
    static constexpr int kTeclas = 30;
    static constexpr int kPorPagina = 28;

    frmIntroCam();

    platform::ControlArray<platform::TouchButton> bCamarero;
    platform::TextField *cPass; // receives the password typed on the keypad

    // Rows before the page shown.
    qint16 nPos = 0;

    // The whole list of this opening, and the department it was read for.
    const std::vector<data::PersonaArea> &filas() const { return m_filas; }
    int departamento() const { return m_dpto; }
    // What key `i` carries: the code as text (empty for a blank key) and whether it asks a
    // password.
    QString codigo(int i) const;
    bool pideClave(int i) const;

    // Fills the page after nPos rows.
    void CargaPaginaCamareros();
    // A finger on bCamarero(i).
    void bCamarero_Click(int i);

    void done(int r) override;

protected:
    void onActivate() override;

private:
    void abre();
    int dptoDelLlamador(bool *ok) const;
    void escribe(const QString &codigo);
    void rotula(platform::TouchButton *b, const QString &nombre);

    struct Tecla
    {
        QString codigo;
        bool clave = false;
    };
    std::array<Tecla, kTeclas> m_teclas;
    std::vector<data::PersonaArea> m_filas;
    BotonesPaginados m_paginas { kPorPagina };
    QFont m_letra;
    int m_dpto = 0;
    bool m_abierto = false;
};

} // namespace kuz::dialogs
