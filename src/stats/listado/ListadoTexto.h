#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "printing/TrabajoTexto.h"
#include "stats/listado/SeleccionEstadistica.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace kuz::stats {

class ContextoListado;

// A listing as fixed-width CP1252 lines (CR LF), for a printer or the screen viewer. The
// listing sets its column headings, writes its header block at the first record, then its
// lines; a paged listing gets a new header whenever a page is full. entrega() hands it over.
class ListadoTexto
{
public:
    // A listing's own header: the lines after the form-feed line of every header (it reads
    // pagina() for its page number); it gives the line count each page starts from.
    using Cabecera = std::function<int(ListadoTexto &)>;

    static constexpr int kAncho = 80;
    static constexpr int kLimiteDetalle = 58; // a detail line after this starts a page
    static constexpr int kLimiteGrupo = 54; // before a group heading
    static constexpr int kLimiteTotales = 50; // before the totals block

    ListadoTexto(ContextoListado &contexto, QString titulo, bool paginado);

    // The header's line 9 and the rule of line 10 under it.
    void columnas(const QByteArray &encabezados, int margenRegla, int largoRegla);
    // Leaves out the department line, the period line (both: lines 5 to 8) of the header.
    void sinDepartamentos() { m_conDptos = false; }
    void sinPeriodo() { m_conPeriodo = false; }
    // The header's department or date line reads `texto` (centred) instead of the boxes'.
    void lineaDptos(const QString &texto) { m_lineaDptos = texto; }
    void lineaFechas(const QString &texto) { m_lineaFechas = texto; }

    // The listing's own header in place of the statistics one (whose department and date
    // lines above are its common cases).
    void cabeceraPropia(Cabecera cabecera) { m_cabecera = std::move(cabecera); }
    // A detail line past `limite` counted lines starts a page (kLimiteDetalle unless set).
    void limiteDetalle(int limite) { m_limiteDetalle = limite; }

    // The header block; from the second one on (paged) after a form-feed line.
    void cabecera();
    // A detail line: a full page first gets a new header.
    void detalle(const QByteArray &linea);
    // Before a block of several lines (a group heading, the totals): a new header when fewer
    // than the block's lines are left on the page.
    void bloque(int limite);
    // A line with no page check (inside a block).
    void linea(const QByteArray &bytes = {});
    // `lineas` more counted on the page (lines a listing counts that it never wrote).
    void cuentaLineas(int lineas) { m_contador += lineas; }
    // A line the page does not count (a listing's uncounted total block).
    void lineaSinContar(const QByteArray &bytes);
    // `margen` blanks and `largo` rule characters: byte 0xC4 on a printer, "-" on screen.
    void regla(int margen, int largo);
    // The bytes of that rule, for a listing that counts it as a line of the page.
    QByteArray trazo(int margen, int largo) const;
    // 5 blanks, "Totales:", then each field (already fitted) followed by a blank.
    void totales(const QList<QByteArray> &campos);
    // A line of fields: `margen` blanks, then each field (already fitted) followed by a blank.
    static QByteArray fila(int margen, const QList<QByteArray> &campos);
    // 5 blanks and "Nota: Importes sin I.V.A.".
    void nota();
    // 5 blanks, "Nota: " and `texto` ("Importes con I.V.A.").
    void nota(const QString &texto);
    // `margen` blanks, "Nota: " and `texto`.
    void nota(const QString &texto, int margen);

    // To the printer ("Orbanza", one copy, the retry question while it refuses; given up, the
    // file stays in the temporary folder) or to the screen viewer.
    platform::Status entrega();

    const QByteArray &bytes() const { return m_trabajo.bytes(); }
    int pagina() const { return m_pagina; }
    int contador() const { return m_contador; }

    // The forms of a listing's values.
    static QByteArray texto(const QString &valor) { return printing::TrabajoTexto::ansi(valor); }
    // The value trimmed, cut to `ancho` or filled with blanks: "I" left, "D" right, "C" centred
    // (the odd blank on the left).
    static QByteArray fit(const QString &valor, const QString &alineacion, int ancho);
    // The same field and the blank `fila` puts after it, appended to `linea` in place.
    static void anadeCampo(QByteArray &linea, QStringView valor, char alineacion, int ancho);
    // The same of an amount in `importe`'s form, its digits laid straight into the line.
    static void anadeImporte(
        QByteArray &linea, platform::Importe valor, char alineacion, int ancho);
    // The same of a whole number as QString::number writes it, of a count in `cuenta`'s form
    // and of a date in `fecha`'s, laid into the line without a text of their own.
    static void anadeEntero(QByteArray &linea, qint64 valor, char alineacion, int ancho);
    static void anadeCuenta(QByteArray &linea, qint64 valor, char alineacion, int ancho);
    static void anadeFecha(QByteArray &linea, const QDate &fecha, char alineacion, int ancho);
    static QString importe(platform::Importe valor); // "0.00" form: "1234,50", "-0,05"
    static QString importe(double valor); // the same of a computed figure
    static QString cuenta(qint64 valor); // "#,0": "1.234"
    static QString fecha(const QDate &fecha); // "dd/mm/yyyy"
    // "Fecha Del: " and the first picker's date, " al: " and the last's (blank when unset).
    static QString lineaPeriodo(const SeleccionEstadistica &sel);
    static QString porcentaje(double valor); // general form and " %": "12,5 %"

private:
    int cabeceraEstadistica();

    ContextoListado &m_contexto;
    QString m_titulo;
    bool m_paginado;
    bool m_conDptos = true;
    bool m_conPeriodo = true;
    std::optional<QString> m_lineaDptos;
    std::optional<QString> m_lineaFechas;
    Cabecera m_cabecera;
    int m_limiteDetalle = kLimiteDetalle;
    QByteArray m_encabezados;
    int m_margenRegla = 5;
    int m_largoRegla = 70;
    int m_pagina = 0;
    int m_contador = 0;
    printing::TrabajoTexto m_trabajo;
};

} // namespace kuz::stats
