// "Ventas Invitaciones por Personal": the invitation tickets in blocks by the name of their
// first payment slot, their amounts net of VAT, the document field, the selection by range,
// ticked list and the start department's methods, the pages against golden CP1252 files, and
// the refused selections.
#include "Golden.h"
#include "HistoriaInvitaciones.h"
#include "stats/listado/RegistroListados.h"
#include "stats/listados/VentasInvitacionPersonal.h"

#include <functional>

using namespace kuz;
using namespace kuz::stats;
using kuz::platform::Status;
using kuz::test::LineaVenta;

namespace ventas_invitacion_personal_tests {

using prueba::campo;
using test::sp;

class VentasInvitacionPersonalTest : public prueba::InvitacionesTest
{
protected:
    void SetUp() override
    {
        listado = &VentasInvitacionPersonal;
        InvitacionesTest::SetUp();
    }

    // A ticket of one line, paid in its first slot by `fp` with `imp0`, in the name `nom0`
    // (nullptr: none).
    static LineaVenta tiquet(int dpto, int fp, const char *nom0, int numero,
        const char *importe = "10.00", int dia = 2, int codigo = 10)
    {
        LineaVenta l;
        l.departamento = dpto;
        l.familia = codigo / 10;
        l.codigo = codigo;
        l.importe = QString::fromLatin1(importe);
        l.fecha = QDate(2026, 3, dia);
        l.nTiquet = numero;
        l.nom0 = nom0 ? QString::fromUtf8(nom0) : QString();
        l.pagos = { { fp, QString::fromLatin1(importe) } };
        return l;
    }
};

QByteArray detalle(const char *nombre, const char *forma, const char *fecha, const char *total,
    const char *documento, const char *comida, const char *bebida)
{
    return sp(5) + campo(nombre, "I", 24) + campo(forma, "D", 11) + campo(fecha, "D", 15)
        + campo(total, "C", 10) + (documento ? campo(documento, "C", 8) : QByteArray())
        + campo(comida, "D", 8) + campo(bebida, "D", 8);
}

QByteArray totalPersonal(
    const char *nombre, const char *total, const char *comida, const char *bebida)
{
    return sp(5)
        + campo(qPrintable(QStringLiteral("Total Personal: ") + QString::fromUtf8(nombre)), "I", 50)
        + campo(total, "D", 9) + campo(comida, "D", 13) + campo(bebida, "D", 9);
}

std::string texto(const QList<QByteArray> &l)
{
    return QByteArray(l.join('\n')).toStdString();
}

// One ticket of the restaurant (figure 1.21): the whole listing, line by line; its food of
// 10.00 is 8.26 in the line and in both sums, its slot amount as stored.
TEST_P(VentasInvitacionPersonalTest, OneTicketGivesEveryBlockOnce)
{
    historia().cerrada(tiquet(1, 5, "Ana", 7));
    SeleccionEstadistica sel = seleccion();
    const QByteArray regla = sp(5) + QByteArray(90, '-');
    const auto centrado = [](const char *t) {
        return ListadoTexto::fit(QString::fromUtf8(t), QStringLiteral("C"), 80);
    };
    const QList<QByteArray> esperadas {
        ListadoTexto::fit(QStringLiteral("Pág. 1"), QStringLiteral("D"), 80),
        QByteArray(80, ' '),
        centrado("ESTADISTICA"),
        centrado("VENTAS INVITACIONES X PERSONAL"),
        QByteArray(),
        centrado("Dpto  Del: Restaurante al: Tienda"),
        centrado("Fecha Del: 01/03/2026 al: 31/03/2026"),
        QByteArray(),
        sp(5) + campo("Nombre Personal", "I", 25) + campo("Forma Pago", "D", 14)
            + campo("Fecha", "D", 8) + campo("Total", "D", 10) + campo("Ticket", "D", 10)
            + campo("Comida", "D", 8) + campo("Bebida", "D", 8),
        regla,
        detalle("Ana", "Invitación", "02/03/2026", "10,00", "7", "8,26", "0,00"),
        regla,
        totalPersonal("Ana", "10,00", "8,26", "0,00"),
        regla,
        QByteArray(),
        QByteArray(),
        regla,
        sp(5) + campo("Totales:", "I", 25) + campo("10,00", "D", 30) + campo("8,26", "D", 27)
            + campo("0,00", "D", 7),
        regla,
        "     Nota: Importes sin I.V.A.",
    };
    EXPECT_EQ(lista(sel), esperadas);
    EXPECT_EQ(esperadas[8].size(), 95);
    EXPECT_EQ(esperadas[10].size(), 96);
    EXPECT_EQ(esperadas[12].size(), 90);
    EXPECT_EQ(esperadas[17].size(), 98);
}

// Food and drink over the department's figure (as stored at or below 1), and the document
// field: the ticket's number, else the delivery note's, else the invitation's, else none.
TEST_P(VentasInvitacionPersonalTest, AmountsAndTheDocumentField)
{
    const struct
    {
        const char *caso;
        int dpto;
        int codigo;
        const char *importe;
        int tiquet, albaran, invitacion;
        QByteArray linea;
    } casos[] = {
        { "food at 1.21", 1, 10, "10.00", 7, 0, 0,
            detalle("Ana", "Invitación", "02/03/2026", "10,00", "7", "8,26", "0,00") },
        { "drink at 1.10, a delivery note, a method the department lacks", 2, 30, "11.00", 0, 9, 0,
            detalle("Ana", "5", "02/03/2026", "11,00", "9", "0,00", "10,00") },
        { "a rate keeps the amount, an invitation number", 3, 30, "10.005", 0, 0, 12,
            detalle("Ana", "Obsequio", "02/03/2026", "10,01", "12", "0,00", "10,01") },
        { "no number at all: no field", 1, 10, "10.00", 0, 0, 0,
            detalle("Ana", "Invitación", "02/03/2026", "10,00", nullptr, "8,26", "0,00") },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QStringLiteral("DELETE FROM TiraZ;"));
        LineaVenta l = tiquet(c.dpto, 5, "Ana", c.tiquet, c.importe, 2, c.codigo);
        l.albaran = c.albaran;
        l.ticketInvitacion = c.invitacion;
        historia().cerrada(l);
        const QList<QByteArray> l2 = lista(seleccion());
        ASSERT_GT(l2.size(), 10) << texto(l2);
        EXPECT_EQ(l2[10], c.linea);
    }
    EXPECT_EQ(casos[3].linea.size(), 87);
}

// Blocks by the trimmed name, compared exactly: a name in two cases makes two blocks, blanks
// around it do not, a row without a name joins the block before it (the first one, a blank
// name), a prefix shows as stored.
TEST_P(VentasInvitacionPersonalTest, PersonBlocksByTheTrimmedName)
{
    const struct
    {
        const char *caso;
        std::vector<LineaVenta> tiquets;
        std::vector<const char *> nombres; // each detail line's name, in order
        std::vector<const char *> bloques; // each person's totals, in order
    } casos[] = {
        { "letter case", { tiquet(1, 5, "ana", 1), tiquet(1, 5, "Ana", 2) }, { "Ana", "ana" },
            { "Ana", "ana" } },
        { "blanks around", { tiquet(1, 5, " Ana ", 1), tiquet(1, 5, "Ana", 2) }, { "Ana", "Ana" },
            { "Ana" } },
        { "no name after another method's person",
            { tiquet(1, 5, "Bea", 1), tiquet(1, 6, nullptr, 2) }, { "Bea", "Bea" }, { "Bea" } },
        { "no name first", { tiquet(1, 5, nullptr, 1), tiquet(1, 5, "Ana", 2) }, { "", "Ana" },
            { "", "Ana" } },
        { "a prefix, as stored", { tiquet(1, 5, "Hab. 101 Luis", 1) }, { "Hab. 101 Luis" },
            { "Hab. 101 Luis" } },
        { "a long name cut", { tiquet(1, 5, "Maria Asuncion de la Fuente Rodriguez", 1) },
            { "Maria Asuncion de la Fuente Rodriguez" },
            { "Maria Asuncion de la Fuente Rodriguez" } },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QStringLiteral("DELETE FROM TiraZ;"));
        for (const LineaVenta &t : c.tiquets)
            historia().cerrada(t);
        const QList<QByteArray> l = lista(seleccion());
        QList<QByteArray> nombres;
        QList<QByteArray> bloques;
        const QByteArray etiqueta = sp(5) + "Total Personal: ";
        for (const QByteArray &x : l) {
            if (x.contains("02/03/2026"))
                nombres << x.mid(5, 24);
            else if (x.startsWith(etiqueta))
                bloques << x.left(55);
        }
        QList<QByteArray> esperados;
        for (const char *n : c.nombres)
            esperados << ListadoTexto::fit(QString::fromUtf8(n), QStringLiteral("I"), 24);
        EXPECT_EQ(nombres, esperados) << texto(l);
        esperados.clear();
        for (const char *n : c.bloques)
            esperados << totalPersonal(n, "", "", "").left(55);
        EXPECT_EQ(bloques, esperados) << texto(l);
    }
}

// The department range or the ticked list selects the tickets; the start department's first
// two invitation methods, however many it has, select for every department; only the first
// slot counts.
TEST_P(VentasInvitacionPersonalTest, SelectionByDepartmentsAndMethods)
{
    historia()
        .cerrada(tiquet(1, 5, "Uno", 1))
        .cerrada(tiquet(1, 6, "Dos", 2))
        .cerrada(tiquet(1, 8, "Tres", 3))
        .cerrada(tiquet(1, 1, "Efectivo", 4))
        .cerrada(tiquet(2, 5, "Bar", 5, "11.00", 2, 30))
        .cerrada(tiquet(2, 7, "Propia del bar", 6, "11.00", 2, 30))
        .cerrada(tiquet(3, 6, "Tienda", 7, "3.00", 2, 30));
    LineaVenta segunda = tiquet(1, 1, "Segundo hueco", 8);
    segunda.pagos << std::pair { 5, QStringLiteral("1.00") };
    historia().cerrada(segunda);
    historia().formaPago(1, 8, QStringLiteral("Inv. Gerencia"), 3);

    const struct
    {
        const char *caso;
        std::function<void(SeleccionEstadistica &)> cambia;
        QStringList quitaFormas; // invitation methods of department 1 taken away first
        std::vector<const char *> nombres; // the blocks, in order
    } casos[] = {
        { "1 to 2", [](SeleccionEstadistica &s) { s.dptoFin = QStringLiteral("2"); }, {},
            { "Bar", "Uno", "Dos" } },
        { "from 2 up",
            [](SeleccionEstadistica &s) {
                s.dptoIni = QStringLiteral("2");
                s.dptoFin.clear();
            },
            {}, { "Propia del bar" } },
        { "ticked 3 and 1, whatever the range",
            [](SeleccionEstadistica &s) {
                s.departamentosMarcados = { 3, 1 };
                s.dptoFin = QStringLiteral("2");
            },
            {}, { "Uno", "Dos", "Tienda" } },
        { "one method", {}, { "6", "8" }, { "Bar", "Uno" } },
        { "no method", {}, { "5", "6", "8" }, {} },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        for (const QString &f : c.quitaFormas)
            sql(QStringLiteral("UPDATE Formas_Pago SET Tipo = 0 WHERE IdDepartamento = 1 AND "
                               "IdCodFormaPago = %1;")
                    .arg(f));
        SeleccionEstadistica sel = seleccion();
        if (c.cambia)
            c.cambia(sel);
        QStringList dialogos;
        const QList<QByteArray> l = lista(sel, &dialogos);
        QList<QByteArray> bloques;
        for (const QByteArray &x : l)
            if (x.startsWith(sp(5) + "Total Personal: "))
                bloques << x.mid(21, 35).trimmed();
        QList<QByteArray> esperados;
        for (const char *n : c.nombres)
            esperados << QByteArray(n);
        EXPECT_EQ(bloques, esperados) << texto(l);
        if (c.nombres.empty()) {
            EXPECT_EQ(dialogos,
                QStringList {
                    QStringLiteral("Aviso: No existen datos que cumplan esa condición...") });
        }
        sql(QStringLiteral("UPDATE Formas_Pago SET Tipo = 3 WHERE IdDepartamento = 1 AND "
                           "IdCodFormaPago IN (5, 6, 8);"));
    }
}

// Pages, on screen and to a spool printer, against the golden files: one person's 51st row
// opens page 2 after a line holding only the form feed; a change of person at line 55 writes
// the header before the person's totals; with 51 lines the closing block opens a page.
TEST_P(VentasInvitacionPersonalTest, PagesAsTheGoldenFiles)
{
    int numero = 0;
    for (int i = 0; i < 96; ++i)
        historia().cerrada(tiquet(1, 5, "Ana", ++numero, "10.00", 1 + i % 28));
    for (int i = 0; i < 38; ++i)
        historia().cerrada(tiquet(2, 5, "Bea", ++numero, "2.20", 1 + i % 28, 30));
    const QList<QByteArray> l = prueba::lineas(prueba::comparaPantallaEImpresora(db(),
        QStringLiteral("VentasInvitacionPersonal"), seleccion(), seleccion("Listados;LPT1"),
        carpeta.path(), QStringLiteral("ventas_invitacion_personal")));
    QList<qsizetype> saltos;
    for (qsizetype i = 0; i < l.size(); ++i)
        if (l[i] == "\x0C")
            saltos << i;
    ASSERT_EQ(saltos.size(), 3) << texto(l);
    // Page 1: the header's ten lines and 50 rows.
    EXPECT_EQ(saltos[0], 60);
    EXPECT_EQ(
        l[saltos[0] + 1], ListadoTexto::fit(QStringLiteral("Pág. 2"), QStringLiteral("D"), 80));
    // Page 3 opens with Ana's totals, page 4 with the closing block.
    EXPECT_EQ(l[saltos[1] + 12], totalPersonal("Ana", "960,00", "793,39", "0,00"));
    EXPECT_EQ(l[saltos[2] + 12], totalPersonal("Bea", "83,60", "0,00", "76,00"));
    EXPECT_EQ(l.back(), QByteArray("     Nota: Importes sin I.V.A."));
}

// Refused selections: a notice, nothing shown or sent. "<< Excel >>" is a printer that never
// opens: its notice and the retry question.
TEST_P(VentasInvitacionPersonalTest, RefusedSelectionsAndTheWorkbookCaption)
{
    historia().cerrada(tiquet(1, 5, "Ana", 7));
    const QString dpto = QStringLiteral("Error introducción de Datos: Debes introducir el Dpto");
    const struct
    {
        const char *caso;
        const char *destino;
        std::function<void(SeleccionEstadistica &)> cambia;
        QStringList dialogos;
    } casos[] = {
        { "blank start department", "Listados",
            [](SeleccionEstadistica &s) { s.dptoIni = QStringLiteral("  "); }, { dpto } },
        { "blank start department with a ticked list", "<< Por Pantalla >>",
            [](SeleccionEstadistica &s) {
                s.dptoIni.clear();
                s.departamentosMarcados = { 1 };
            },
            { dpto } },
        { "a start department that is no number", "<< Por Pantalla >>",
            [](SeleccionEstadistica &s) { s.dptoIni = QStringLiteral("1a"); },
            { QStringLiteral("Aviso: El departamento inicial «1a» no es un número entero") } },
        { "an end department that is no number, with a ticked list", "<< Por Pantalla >>",
            [](SeleccionEstadistica &s) {
                s.dptoFin = QStringLiteral("x");
                s.departamentosMarcados = { 1 };
            },
            { QStringLiteral("Aviso: El departamento final «x» no es un número entero") } },
        { "an end date before the start", "Listados",
            [](SeleccionEstadistica &s) { s.fechaFin = QDate(2026, 2, 28); },
            { QStringLiteral("Aviso: La fecha final es anterior a la fecha inicial") } },
        { "the workbook caption", "<< Excel >>", {}, { test::kNoEsImpresoraExcel } },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        SeleccionEstadistica sel = seleccion(c.destino);
        if (c.cambia)
            c.cambia(sel);
        rehusada(QStringLiteral("VentasInvitacionPersonal"), sel, c.dialogos);
    }
}

KUZ_INSTANTIATE_DB_TEST(VentasInvitacionPersonalTest);

} // namespace ventas_invitacion_personal_tests
