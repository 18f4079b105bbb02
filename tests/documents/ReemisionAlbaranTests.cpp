// The copy of a delivery note of the history, through the reprint table: the receipt byte for
// byte where it differs from a ticket's copy, the copies sent, the department's page-printer
// flag that chooses the form, and what prints without a department or a note.
#include "documents/ReemisionAlbaran.h"

#include "documents/ComandosReemision.h"
#include "documents/RutinasReemision.h"
#include "printing/page/ImpresionPagina.h"
#include "printing/ticket/TicketFinalFixture.h"
#include "support/Textos.h"

#include <QProcess>

namespace reemision_albaran_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::documents;
using namespace kuz::test;

QByteArray fpAlbaran(const char *nombre)
{
    return printing::TrabajoTexto::fit(oemT(nombre), QStringLiteral("I"), 10);
}

class ReemisionAlbaran : public TicketFinalTest
{
protected:
    void SetUp() override
    {
        TicketFinalTest::SetUp();
        if (IsSkipped())
            return;
        sql(QStringLiteral(
            "UPDATE Impresoras SET Copias = 3;"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) VALUES "
            "(1, 1, 'Caña de la casa'), (1, 2, 'Tapa del día'), (1, 3, 'Agua');"
            "INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor) VALUES ('7', 'lLaser', '0');"));
        terminal::cIDKuz = QStringLiteral("7");
        registraReemision();
    }
    void TearDown() override
    {
        printing::ObjImpresion.reset();
        TicketFinalTest::TearDown();
    }

    // Delivery note `albaran` of `dpto` moved to the history on 02-03-2026, lines and slots as
    // the fixture writes them.
    void albaran(int dpto, int albaran, const std::vector<LineaDoc> &lineas,
        const std::vector<SlotDoc> &pagos = {}, const QString &columnas = {})
    {
        documento(dpto, 0, albaran, lineas, pagos, columnas);
        sql(QStringLiteral(
            "INSERT INTO TiraZ (Departamento, Mesa, Secuencia, Comensales, Categoria, Codigo, "
            "\"Desc\", Unidades, Importe, N_Tiquet, Albaran, Camarero, Fecha, Hora, FechaHotel, "
            "Dto, DtoClub, Tips, Atributo, Fk_IdCliente, Fp0, Imp0, Fp1, Imp1, Fp2, Imp2, Hab0, "
            "Nom0) SELECT Departamento, Mesa, Secuencia, Comensales, Categoria, Codigo, \"Desc\", "
            "Unidades, Importe, N_Tiquet, Albaran, Camarero, Fecha, '13:05:00', '2026-03-02', "
            "Dto, DtoClub, Tips, Atributo, Fk_IdCliente, Fp0, Imp0, Fp1, Imp1, Fp2, Imp2, Hab0, "
            "Nom0 FROM Tira; DELETE FROM Tira;"));
    }

    void reemite(const QString &dpto, int numero, const QString &cImp = QString())
    {
        PeticionReemision p;
        p.tiquet = numero;
        p.seleccion.cCodDpto = dpto;
        p.seleccion.CmbTipo = QStringLiteral("Albaranes");
        p.seleccion.cImp = cImp;
        llamaRutinaReemision(kReemiteAlbaran, nullptr, p);
    }

    // The job's lines between the column heading and the first payment.
    static QList<QByteArray> lineas(const QByteArray &job) { return job.split('\n'); }
    QStringList pdfs() const
    {
        return QDir(cola()).entryList({ QStringLiteral("*.pdf") }, QDir::Files, QDir::Name);
    }
};

// VAT included at 10 %: a line of 11,00 gives base 10,00, tax 1,00 and total 11,00 at the rate
// 10; the note says "Factura", names its products by the catalogue in capitals, 32 wide, and
// goes out once, whatever the profile's copies.
TEST_P(ReemisionAlbaran, AVatIncludedNoteWhole)
{
    albaran(1, 40, { { "caña", 1, "11.00" } }, { { 1, "10.00", "11.00" } });
    reemite(QStringLiteral("1"), 40);
    EXPECT_TRUE(dialogos.isEmpty()) << lista(dialogos);
    const QList<QByteArray> t = trabajos();
    ASSERT_EQ(t.size(), 1) << "one copy with VAT included";
    const QByteArray esperado
        = lineasJob({ "Factura    : " + der("40", 9) + "   " + "   ====COPIA====",
            "Mesa      : B-12" + sp(9) + "18-12-2026 / 13:05", "Camarero  :    3", "Pax  :    2",
            RAYA, oemT("Uni Descripción                          P/U       Sub."), RAYA,
            lineaItem("1", "CAÑA DE LA CASA", "11,00", "11,00"), RAYA,
            sp(8) + "Base Imp. :" + der("10,00", 32), sp(8) + "IVA 10%   " + ":" + der("1,00", 32),
            RAYA, sp(8) + "Total Euros " + "IVA 10% " + " Inc:" + der("11,00", 18),
            sp(10) + QByteArray(42, '\xc4'),
            sp(5) + "Forma de Pago: " + fpAlbaran("Efectivo") + ": " + der("11,00", 21) });
    EXPECT_TRUE(t.front().contains(esperado)) << t.front().toStdString();
}

// Where the note's copy differs from a ticket's, each as the receipt prints it: lines priced 0
// whatever lNoImprimirPrecio0 says, one line per attribute with its attribute under it, a later
// cash slot 20 blanks in; and the copies a net-price cash slot sends.
TEST_P(ReemisionAlbaran, TheNotesOwnLinesAndCopies)
{
    struct Caso
    {
        const char *nombre;
        int dpto;
        std::vector<LineaDoc> lineas;
        std::vector<SlotDoc> pagos;
        QString columnas;
        std::vector<QByteArray> hay;
        int trabajos;
    };
    const Caso casos[] = {
        { "a line priced 0 under lNoImprimirPrecio0", 1,
            { { "Caña", 1, "2.20" }, { "Tapa", 1, "0" } }, { { 1, "2.00", "2.20" } }, {},
            { lineaItem("1", "TAPA DEL DÍA", "0,00", "0,00") }, 1 },
        { "a later cash slot with VAT included", 1, { { "Caña", 1, "11.00" } },
            { { 3, "5.00", "5.50", "101" }, { 2, "5.00", "5.50" } }, {},
            { sp(20) + fpAlbaran("Visa") + ": " + der("5,50", 21) }, 1 },
        { "a net-price cash slot sends the profile's copies", 2, { { "Caña", 2, "5.00" } },
            { { 1, "10.00", "11.00" } }, {},
            { sp(5) + "Forma de Pago: " + fpAlbaran("Contado") + ": " + der("11,00", 21) }, 3 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraZ"));
        QDir(cola()).removeRecursively();
        Param.lNoImprimirPrecio0 = QStringLiteral("1");
        albaran(c.dpto, 40, c.lineas, c.pagos, c.columnas);
        reemite(QString::number(c.dpto), 40);
        const QList<QByteArray> t = trabajos();
        ASSERT_EQ(t.size(), c.trabajos) << lista(dialogos);
        for (const QByteArray &l : c.hay)
            EXPECT_TRUE(lineas(t.front()).contains(l + "\r")) << l.toStdString() << " en\n"
                                                              << t.front().toStdString();
    }
}

// Two rows of one product at one price with different attributes print as two lines, each
// followed by its own attribute; rows without one are summed.
TEST_P(ReemisionAlbaran, EachAttributeUnderItsOwnLine)
{
    albaran(1, 40, { { "Caña", 1, "2.20" }, { "Caña", 1, "2.20" }, { "Caña", 2, "2.20" } },
        { { 1, "8.00", "8.80" } });
    sql(QStringLiteral("UPDATE TiraZ SET Codigo = 1; UPDATE TiraZ SET Atributo = 'Sin hielo' "
                       "WHERE Secuencia = 2"));
    reemite(QStringLiteral("1"), 40);
    const QList<QByteArray> t = trabajos();
    ASSERT_EQ(t.size(), 1) << lista(dialogos);
    const QByteArray esperado = lineasJob({ lineaItem("3", "CAÑA DE LA CASA", "2,20", "6,60"),
        lineaItem("1", "CAÑA DE LA CASA", "2,20", "2,20"),
        oemT("    Sin hielo                       ") });
    EXPECT_TRUE(t.front().contains(esperado)) << t.front().toStdString();
}

// The department and the number find the note on whatever date it was moved; no department,
// a number with no note (a ticket's number is none), a printer not set: their notices, nothing
// printed. The department's page-printer flag replaces lLaser for good and draws the copy on
// the page: a spooled PDF that pdftotext reads back.
TEST_P(ReemisionAlbaran, DepartmentNumberAndForm)
{
    albaran(1, 40, { { "Caña", 1, "11.00" } }, { { 1, "10.00", "11.00" } });
    sql(QStringLiteral("INSERT INTO TiraZ (Departamento, Mesa, Secuencia, N_Tiquet, Albaran, "
                       "FechaHotel, Importe, Unidades) VALUES (1, '3', 9, 41, 0, '2026-03-03', "
                       "1, 1)"));
    reemite(QString(), 40);
    reemite(QStringLiteral("1"), 41);
    reemite(QStringLiteral("2"), 40);
    reemite(QStringLiteral("1"), 40, QStringLiteral("<< Excel >>"));
    EXPECT_EQ(lista(dialogos),
        lista({ QStringLiteral("KUZ: Debes seleccionar un Departamento"),
            QStringLiteral("KUZ: No existe ese Tiquet"),
            QStringLiteral("KUZ: No existe ese Tiquet"),
            QStringLiteral("Error de impresión: La Impresora de tiquets para este departamento aún "
                           "no está definida...") }));
    EXPECT_TRUE(trabajos().isEmpty());
    EXPECT_EQ(Param.lLaser, QStringLiteral("0"));

    dialogos.clear();
    sql(QStringLiteral("UPDATE Departamentos SET TieneImpLaser = 1 WHERE IdDepartamento = 1"));
    reemite(QStringLiteral("1"), 40);
    EXPECT_TRUE(dialogos.isEmpty()) << lista(dialogos);
    EXPECT_EQ(Param.lLaser, QStringLiteral("1")) << "kept for the terminal's later prints";
    EXPECT_TRUE(trabajos().isEmpty()) << "the page form sends no receipt";
    ASSERT_EQ(pdfs().size(), 1);
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
        { QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
            QDir(cola()).filePath(pdfs().first()), QStringLiteral("-") });
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    for (const char *esta : { "====COPIA====", "CAÑA DE LA CASA", "11,00", "Base Imp.: 10,00",
             "GRACIAS POR SU VISITA" })
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esta))) << esta << " en\n"
                                                             << texto.toStdString();

    // Under lImpresoraPred the terminal's own parameter decides, read afresh.
    Param.lImpresoraPred = QStringLiteral("1");
    RawPrinter::shared().setDefault(QStringLiteral("Tickets;USB01"));
    reemite(QStringLiteral("1"), 40);
    EXPECT_EQ(Param.lLaser, QStringLiteral("0"));
}

// Number 0 (what "00" reads as) is the delivery-note number of every ticket's lines: with the
// history holding note 40 and tickets of other days, it is told as a note that does not exist
// and nothing prints, on the receipt or on the page.
TEST_P(ReemisionAlbaran, NumberZeroNamesNoNoteAndPrintsNothing)
{
    albaran(1, 40, { { "Caña", 1, "11.00" } }, { { 1, "10.00", "11.00" } });
    sql(QStringLiteral("INSERT INTO TiraZ (Departamento, Mesa, Secuencia, N_Tiquet, Albaran, "
                       "FechaHotel, Importe, Unidades, Fp0, Imp0) VALUES "
                       "(1, '3', 1, 41, 0, '2026-03-03', 12, 1, 1, 10.91),"
                       "(1, '3', 2, 41, 0, '2026-03-03', 3.5, 2, 1, 10.91),"
                       "(1, '4', 1, 42, 0, '2026-03-04', 8, 1, 2, 7.27)"));
    for (const char *laser : { "0", "1" }) {
        SCOPED_TRACE(laser);
        sql(QStringLiteral("UPDATE Departamentos SET TieneImpLaser = %1 WHERE IdDepartamento = 1")
                .arg(QLatin1String(laser)));
        dialogos.clear();
        reemite(QStringLiteral("1"), numeroReemision(QStringLiteral("00")).value_or(-1));
        EXPECT_EQ(lista(dialogos), lista({ QStringLiteral("KUZ: No existe ese Tiquet") }));
        EXPECT_TRUE(trabajos().isEmpty());
        EXPECT_TRUE(pdfs().isEmpty());
    }
}

KUZ_INSTANTIATE_DB_TEST(ReemisionAlbaran);

} // namespace reemision_albaran_tests
