#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QByteArray>
#include <QPlainTextEdit>
#include <QString>

namespace kuz::dialogs {

// The in-program viewer of a finished listing: its text in a monospaced view that scrolls,
// laid out for a 1024 x 768 screen, with "Imprimir" (the printer picker, then the same job
// as the printer destination sends) and "Cerrar". It holds the listing in memory, so no file
// has to outlive the view.
class VisorListado : public platform::Form
{
    Q_OBJECT
public:
    VisorListado();

    // The listing's bytes, in the code page they were written in ("CP1252", "CP850",
    // "UTF-8" ...); the view shows their text decoded, without the printer's commands, and the
    // print sends them in the chosen printer's code page.
    void carga(const QByteArray &bytes, const QString &codigoPagina);
    const QByteArray &bytes() const { return m_bytes; }

    // Shows a listing modally until "Cerrar".
    static void muestra(const QByteArray &bytes, const QString &codigoPagina,
        const QString &titulo = QStringLiteral("Listado"));

    QPlainTextEdit *cTexto;
    platform::TouchButton *bImprimir;
    platform::TouchButton *bCerrar;
    platform::Label *cImp; // hidden: the printer the picker chose

    // The picker, then the job to the chosen printer (with its retry question).
    void imprimir();

private:
    QByteArray m_bytes;
    QString m_pagina;
};

} // namespace kuz::dialogs
