#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "printing/bill/PiezasPiePagina.h"
#include "printing/ticket/DocumentoCerrado.h"
#include "printing/ticket/TicketLaser.h"
#include "printing/ticket/TrazoPagina.h"

#include <QSqlRecord>

#include <optional>

// The page ticket's run, shared by its blocks: the form's row of the table, the document and
// the values its blocks pass on.
namespace kuz::printing::ticket::laser {

// What each form draws where the three differ.
struct Forma
{
    FormaTicketLaser forma;
    bool segundaImpresora; // the charging window's toggle picks the printer
    bool imagenPie; // lRutaImagenPieTicket
    bool cliente; // the document's customer in the header block
    bool columnas; // captions, heading texts, column heads and line columns; else bare figures
    bool rellena; // empty lines up to the page length before the VAT-inclusive totals
    bool firma; // the signature area of the foot
    bool descarta; // the no-printing toggle drops the document
};

inline constexpr Forma kFormas[] = {
    { FormaTicketLaser::Defecto, true, true, true, true, false, true, true },
    { FormaTicketLaser::Segunda, true, true, true, false, true, false, true },
    { FormaTicketLaser::Reimpresion, false, false, false, true, true, true, false },
};

struct Laser : TrazoPagina
{
    const Forma &forma;
    LlamadaTicketLaser &ll;
    const DocumentoCerrado &doc;
    const QSqlRecord &fila; // the first row: the document's own values
    FuentePagina base;
    double nFactorIva = 0;
    double nDtoTiquet = 0;
    platform::Importe nDtoClubTiquet;
    // Every line as its charge stored it, its discounts off (CobradosDocumento): each prints
    // that, and no discount is taken off them again.
    bool lineasCobradas = false;
    platform::Importe nBaseDto;
    platform::Importe nImporteNoAplicaDto;
    platform::Importe nTotalLineas;
    platform::Importe nTotalPagado;
    int nLineas = 0;
    int nFormaPago = 0;
    QString cNombreHuesped;
    QString cMoneda; // the document's department's currency
    bill::SecuenciasPagina secuencias; // the loaded profile's, never drawn

    Laser(DispositivoPagina &dispositivo, const Forma &f, LlamadaTicketLaser &llamada,
        const DocumentoCerrado &documento)
        : TrazoPagina { dispositivo }
        , forma(f)
        , ll(llamada)
        , doc(documento)
        , fila(documento.filas.at(0))
    { }

    bool incluido() const { return nFactorIva > 1; }
    bool estrecho() const;
    bool blenta() const; // lBlentaFactura not 0
    bool blenta1() const; // lBlentaFactura 1

    // A text in the fixed face, its profile sequences counted in its width but not drawn.
    void fijo(double x, const QString &t, bool avanza = true, bool derecha = false);
    void regla() { ImprimeLinea(d, 0, TamanoLineaLaser(), 0.02); }
    void regla(double desde, double hasta) { ImprimeLinea(d, desde, hasta, 0.02); }
    // An amount right at x in size 15, then the ticket's size again.
    void grande(double x, const QString &t);
    void tamanoBase() { tamano(base.tamano); }

    platform::Status cabecera();
    platform::Status encabezado();
    platform::Status lineas();
    platform::Status totales();
    platform::Status pagos();
    platform::Status pie();

    // The reprint form's own blocks.
    void encabezadoReimpresion();
    platform::Status lineasReimpresion();
    platform::Status totalesReimpresion();
    platform::Status pagosReimpresion();
    platform::Status pieReimpresion();

    // A grouped line that prints, with its amount (price times units); none for one the print
    // filter leaves out.
    struct Linea
    {
        QString desc; // 25 columns
        platform::Importe precio;
        double uds = 0;
        platform::Importe cantidad;
    };
    platform::Result<std::optional<Linea>> linea(const QSqlRecord &l) const;
    // The line's attribute under it, indented and counted.
    void atributo(const QSqlRecord &l);

    // Payment slot i, read with the document's own department's methods; none at the first
    // slot of amount 0 (the later ones are not read). nFormaPago becomes its method.
    struct Pago
    {
        platform::Importe imp; // as stored, net of VAT
        platform::Importe conIva; // as charged, with VAT; 0 on a row that kept none
        int tipo = -1;
        QString cFormaPago; // the method's description in 10 columns
        QString hab, nom;
    };
    platform::Result<std::optional<Pago>> pago(int i);

    // The closing items shared with the page bills: the thanks (lGracias "2" only the Catalan
    // line) and the amount in the other currency.
    void gracias();
    void otraMoneda(const QString &etiqueta, const QString &importe);
};

// The description of a grouped line in 25 columns: its Desc, a Null one the product's.
platform::Result<QString> descripcion(const QSqlRecord &linea);
// Whether a grouped line prints: a price, or lTavon's zero-priced menu lines ("CARTA").
bool seImprime(const QSqlRecord &linea, const QString &descripcion);

// A column as text (Null empty), an amount (Null 0).
QString texto(const QSqlRecord &r, const char *columna);
platform::Result<platform::Importe> importe(const QSqlRecord &r, const QString &columna);
QString blancos(int n);
// AjustaTexto with a blank.
QString ajusta(const QVariant &v, const char *alineacion, int ancho);
// A number as the program writes one in a text: "10", "12,5".
QString llano(double v);
// Units as printed: whole ones "#0", a fraction with two decimals.
QString unidades(double u);
// The authorisation of an invitation slot: its reference, then its name's characters 1, 3-4 and 5
// on, character 2 skipped.
QString autorizacion(const QString &hab, const QString &nom);

} // namespace kuz::printing::ticket::laser
