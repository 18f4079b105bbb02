#pragma once

#include "ContextoGrabado.h"
#include "ListadoEnCola.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/SeleccionEstadistica.h"
#include "support/HistoriaVentas.h"

#include <gtest/gtest.h>

// The invitation listings' site: a restaurant that prices with 21 % VAT in, a bar with 10 % in
// and a shop whose figure is a rate (0.10), each with its invitation methods beside a cash one;
// meat, dessert and wine dishes; the printer "Listados" spools.
namespace kuz::stats::prueba {

// The lines of a text, without their line ends and the empty text after the last one.
inline QList<QByteArray> lineas(const QByteArray &texto)
{
    QList<QByteArray> l = texto.split('\n');
    for (QByteArray &x : l)
        if (x.endsWith('\r'))
            x.chop(1);
    if (!l.isEmpty() && l.back().isEmpty())
        l.removeLast();
    return l;
}

class InvitacionesTest : public ListadoEnColaTest
{
protected:
    void SetUp() override
    {
        ListadoEnColaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        test::HistoriaVentas(db())
            .departamento(1, QStringLiteral("Restaurante"), QStringLiteral("1.21"))
            .departamento(2, QStringLiteral("Bar"), QStringLiteral("1.10"))
            .departamento(3, QStringLiteral("Tienda"), QStringLiteral("0.10"))
            .formaPago(1, 1, QStringLiteral("Efectivo"), 0)
            .formaPago(1, 5, QStringLiteral("Invitación"), 3)
            .formaPago(1, 6, QStringLiteral("Inv. Dirección"), 3)
            .formaPago(2, 1, QStringLiteral("Efectivo"), 0)
            .formaPago(2, 7, QStringLiteral("Invita Bar"), 3)
            .formaPago(3, 5, QStringLiteral("Obsequio"), 3)
            // Three dishes of one text: a cost price of 2.00, none, 1.00.
            .familia(1, QStringLiteral("Carnes"))
            .familia(2, QStringLiteral("Postres"))
            .familia(3, QStringLiteral("Vinos"))
            .producto(1, 10, QStringLiteral("Entrecot"), 0, QStringLiteral("10.00"),
                QStringLiteral("2.00"))
            .producto(1, 11, QStringLiteral("Entrecot"), 0, QStringLiteral("10.00"))
            .producto(1, 13, QStringLiteral("Entrecot"), 0, QStringLiteral("10.00"),
                QStringLiteral("1.00"))
            .producto(1, 12, QStringLiteral("Solomillo"), 0, QStringLiteral("10.00"),
                QStringLiteral("1.00"))
            .producto(
                2, 20, QStringLiteral("Flan"), 0, QStringLiteral("3.00"), QStringLiteral("1.00"))
            .producto(3, 30, QStringLiteral("Rioja"), 1, QStringLiteral("5.00"));
    }

    test::HistoriaVentas historia() { return test::HistoriaVentas(db()); }

    // Departments 1 to 3 over March 2026, to `destino`.
    static SeleccionEstadistica seleccion(const char *destino = "<< Por Pantalla >>")
    {
        SeleccionEstadistica sel;
        sel.destino = DestinoListado::deTexto(QString::fromUtf8(destino));
        sel.dptoIni = QStringLiteral("1");
        sel.dptoFin = QStringLiteral("3");
        sel.txtDptoIni = QStringLiteral("Restaurante");
        sel.txtDptoFin = QStringLiteral("Tienda");
        sel.fechaIni = QDate(2026, 3, 1);
        sel.fechaFin = QDate(2026, 3, 31);
        return sel;
    }

    // The fixture's listing on screen, in lines; the dialogs it showed in `dialogos`.
    QList<QByteArray> lista(const SeleccionEstadistica &sel, QStringList *dialogos = nullptr)
    {
        ContextoGrabado c(sel, &db());
        const platform::Status st = listado(sel, c);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        if (dialogos)
            *dialogos = c.dialogos;
        return c.pantallas.isEmpty() ? QList<QByteArray>() : lineas(c.pantallas.front().second);
    }

    // A refused run of the menu item `item`: the dialogs `dialogos`, nothing shown, printed or
    // saved.
    void rehusada(const QString &item, const SeleccionEstadistica &sel, const QStringList &dialogos)
    {
        registraListados();
        ContextoGrabado g(sel, &db());
        EXPECT_TRUE(ejecutaListado(item, sel, g));
        EXPECT_EQ(g.dialogos, dialogos);
        EXPECT_TRUE(g.pantallas.isEmpty());
        EXPECT_TRUE(g.titulosLibro.isEmpty());
        EXPECT_TRUE(impresos().isEmpty());
    }

    // The listing the fixture's tests run.
    platform::Status (*listado)(const SeleccionEstadistica &, ContextoListado &) = nullptr;
};

// `v` fitted ("I", "D" or "C") in `ancho`, and its blank.
inline QByteArray campo(const char *v, const char *alineacion, int ancho)
{
    return ListadoTexto::fit(QString::fromUtf8(v), QString::fromLatin1(alineacion), ancho) + ' ';
}

} // namespace kuz::stats::prueba
