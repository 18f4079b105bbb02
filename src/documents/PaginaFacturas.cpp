/*
 * Draws the sheet of the invoice listings and runs one such print from opening the printer to
 * ending the document. imprimeFacturas builds the page over the open device and hands it to the
 * caller's drawing function, which calls back for headers, texts and rules. The drawing methods
 * share the device's current point and font, so each one starts where the one before left them.
 * They return no status: the device keeps the error, and it is looked at once after the drawing.
 */
#include "documents/PaginaFacturas.h"

#include "common/Fechas.h"
#include "platform/core/Clock.h"
#include "printing/TrabajoTexto.h"
#include "printing/page/ImpresionPagina.h"
#include "stats/listado/ContextoListado.h"
#include "terminal/Globals.h"

#include <cmath>

namespace kuz::documents {

using namespace printing;

namespace {
constexpr double kMargen = 1.0;
constexpr double kLimite = 25.5;
constexpr double kNota = 26.5;
} // namespace

PaginaFacturas::PaginaFacturas(DispositivoPagina &hoja, CabeceraFacturas cabecera)
    : m_hoja(hoja)
    , m_cabecera(std::move(cabecera))
{
    // These two belong to the printing module, not to the page, so the values they held must be
    // saved before a page is built.
    nMargenSuperior = kMargen;
    nMargenIzquierdo = kMargen;
}

void PaginaFacturas::texto(double x, const QString &alineacion, const QString &t, bool fin)
{
    ImprimeTexto(m_hoja, t, alineacion, x, fin);
}

void PaginaFacturas::regla(double desde, double hasta, double alto)
{
    ImprimeLinea(m_hoja, desde, hasta, alto);
}

void PaginaFacturas::negrita(bool si)
{
    FuentePagina f = m_hoja.fuente();
    f.negrita = si;
    m_hoja.setFuente(f);
}

bool PaginaFacturas::llena() const
{
    // Strictly past the limit: a current point at exactly 25.5 still takes a row.
    return m_hoja.currentY() > kLimite;
}

void PaginaFacturas::nota()
{
    regla(0, 0, 0.02);
    texto(0, QStringLiteral("I"), QStringLiteral("Nota: Importes sin I.V.A. incluído"), true);
}

void PaginaFacturas::notaFinal()
{
    m_hoja.setCurrentY(kNota);
    nota();
}

void PaginaFacturas::cabecera(
    const std::function<void()> &columnas, const std::function<void()> &pie)
{
    // Counted first, so the first call heads the sheet already open and the second is the first to
    // ask for a new one. `pie` has to come before NuevaPagina to land on the sheet being left.
    ++m_pagina;
    if (m_pagina > 1) {
        if (pie)
            pie();
        NuevaPagina(m_hoja);
    }
    m_hoja.setCurrentX(kMargen);
    m_hoja.setCurrentY(kMargen);
    regla(0, 0, 0.02);
    negrita(true);
    const QString I = QStringLiteral("I"), C = QStringLiteral("C");
    texto(0, I, QStringLiteral("Orbanza"));
    texto(0, QStringLiteral("D"),
        QStringLiteral("Pág. ") + FormatoMascara(double(m_pagina), QStringLiteral("#,0")), true);
    FuentePagina f = m_hoja.fuente();
    const double antes = f.tamano;
    f.tamano = 14;
    m_hoja.setFuente(f);
    texto(0, C, QStringLiteral("Listado de Facturas"), true);
    // The size comes back rounded: 8.25 before the title continues as 8 for the rest of the header
    // and for the rows.
    f.tamano = std::round(antes);
    m_hoja.setFuente(f);
    texto(0, C,
        QStringLiteral("Fecha: ") + common::FormateaFecha(m_cabecera.fecha) + m_cabecera.titulo,
        true);
    texto(0, C, QString(), true);
    lineaVacia();
    texto(0, I, m_cabecera.ahora.date().toString(QStringLiteral("dd/MM/yyyy")));
    texto(
        0, QStringLiteral("D"), m_cabecera.ahora.time().toString(QStringLiteral("HH:mm:ss")), true);
    regla(0, 0, 0.02);
    // The headings are drawn while bold is on; it goes off straight after, so the rows start in
    // normal type.
    columnas();
    negrita(false);
    regla(0, 0, 0.02);
}

QString PaginaFacturas::formato(Importe importe) const
{
    if (m_cabecera.moneda == u"PTA")
        return FormatoMascara(importe, QStringLiteral("#,##0"));
    return dosDecimales(importe);
}

QString PaginaFacturas::dosDecimales(Importe importe)
{
    return FormatoMascara(importe, QStringLiteral("0.00"));
}

QString PaginaFacturas::comoGuardado(const QVariant &valor)
{
    if (valor.isNull())
        return QString();
    bool numero = false;
    const double d = valor.toDouble(&numero);
    if (!numero)
        return valor.toString();
    // Fifteen significant digits hide the binary tail: 0.1 + 0.2 gives "0,3". From 1e15 on the
    // text takes an exponent.
    return QString::number(d, 'g', 15).replace(u'.', u',');
}

QString impresoraListado(const SeleccionAnalisis &sel)
{
    if (sel.cImp == u"<< Por Pantalla >>" || sel.cImp == u"<< Excel >>")
        return QString();
    return sel.cImp;
}

platform::Status imprimeFacturas(const SeleccionAnalisis &sel, const QString &titulo, int filas,
    stats::ContextoListado &contexto, const std::function<void(PaginaFacturas &)> &dibuja)
{
    auto abierta
        = AbreImpresoraPagina(impresoraListado(sel), QStringLiteral("Listado de Facturas"));
    if (!abierta.ok())
        return platform::Status::failureOf(abierta);
    DispositivoPagina &hoja = **abierta;
    // Declared before the page, whose constructor overwrites the margins.
    MargenesGuardados margenes;
    PaginaFacturas pagina(
        hoja, { sel.cFecha, platform::Clock::now(), terminal::cMonedaDpto, titulo });
    contexto.progreso(filas, 1);
    pagina.alAvanzar = [&contexto](int fila) { contexto.progreso(fila); };
    dibuja(pagina);
    if (!hoja.error().isEmpty()) {
        hoja.killDoc();
        return platform::Status::failure(hoja.error());
    }
    return FinDocumento(hoja);
}

} // namespace kuz::documents
