// The closed-documents window's edit panel, pressed through its own controls.
#include "charging/FactsFixture.h"
#include "charging/LogTicket.h"
#include "dialogs/DialogosNombre.h"
#include "dialogs/frmTeclado.h"
#include "support/EstadoVentasPrueba.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"

#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using namespace kuz::platform;
using kuz::test::t;

namespace {

QString registro(const QSqlRecord &r)
{
    QStringList v;
    for (int i = 0; i < r.count(); ++i)
        v << r.value(i).toString().trimmed();
    return v.join(u'|');
}

class EdicionFactsTest : public test::FactsTest
{
protected:
    void SetUp() override
    {
        FactsTest::SetUp();
        Param.lActivadoConexionVeriFactu = 0;
        Param.lVornisk = QStringLiteral("0");
        Param.lLimiteCredito = QStringLiteral("0");
        Param.lCreaFicheroLog = 0;
        Param.lFenko = QStringLiteral("0");
        ventas.departamento = QStringLiteral("2");
        ventas.mesa = QStringLiteral("10");
        ventas.camarero = QStringLiteral("40");
        sql(QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre) VALUES (40, 'Ana')"));
    }
    void TearDown() override
    {
        for (const char *nombre : { "frmInvi2", "frmConsulta", "frmCli" })
            dialogs::RegistraDialogo(QString::fromLatin1(nombre), {});
        CierraLogTicket();
        FactsTest::TearDown();
    }

    // A charged document: its other four slots hold 0, as a charge writes them.
    void emitido(int dpto, const test::Emitido &e, int secuencia = 1)
    {
        FactsTest::emitido(dpto, e, secuencia);
        sql(QStringLiteral("UPDATE Tira SET Imp1 = 0, Imp2 = 0, Imp3 = 0, Imp4 = 0, Imp1Iva = 0, "
                           "Imp2Iva = 0, Imp3Iva = 0, Imp4Iva = 0 WHERE Imp1 IS NULL"));
    }

    // The row's method, amount, room and name as the panel shows them.
    static QString fila(frmFacts &v, int i)
    {
        return QStringList { v.lTipo[i]->property("tag").toString(), v.lTipo[i]->caption(),
            v.txtImp[i]->text(), v.txtHab[i]->text(), v.txtNom[i]->text() }
            .join(u'|');
    }
    static QString filas(frmFacts &v)
    {
        QStringList r;
        for (int i = 0; i < kFilasCobro; ++i)
            r << fila(v, i);
        return r.join(u'/');
    }
    static void pulsa(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }

    test::EstadoVentasPrueba ventas;
};

// Edit is refused, in its order, for a failed Verifactu send, a read-only waiter and a room the
// hotel no longer holds; a row without method enters nothing and says nothing.
TEST_P(EdicionFactsTest, EditRefusals)
{
    sql(QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre, Lectura) VALUES "
                       "(43, 'Consulta', 1)"));
    enlace->huespedes = { { QStringLiteral("101"), hotel::kHabitacionLibre },
        { QStringLiteral("102"), hotel::kHabitacionInexistente },
        { QStringLiteral("103"), QStringLiteral("Sr. Pérez") } };
    struct Caso
    {
        const char *nombre;
        const char *fp;
        const char *hab0;
        int enviado;
        int verifactu;
        bool registro; // the document has its VERIFACTU_ENVIOS row
        const char *camarero;
        const char *aviso;
        bool edita;
    };
    const Caso casos[] = {
        { "envio fallido", "1", "", 0, 1, true, "40",
            "KUZ: No se puede anular una factura con error", false },
        { "nunca enviado", "1", "", 0, 1, false, "40", "", true },
        { "verifactu apagado", "1", "", 0, 0, true, "40", "", true },
        { "solo lectura", "1", "", 1, 0, false, "43", "Derechos de Usuario: Opción No Disponible",
            false },
        { "sin forma de pago", nullptr, "", 1, 0, false, "40", "", false },
        { "habitacion libre", "3", "101", 1, 0, false, "40",
            "Check-Out: La habitación ya no esta Disponible, no se puede Anular.", false },
        { "habitacion inexistente", "3", "102", 1, 0, false, "40",
            "Check-Out: La habitación ya no esta Disponible, no se puede Anular.", false },
        { "huesped", "3", "103", 1, 0, false, "40", "", true },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira"));
        sql(QStringLiteral("DELETE FROM VERIFACTU_ENVIOS"));
        test::Emitido e { 3 };
        e.fp = c.fp;
        e.enviado = c.enviado;
        emitido(2, e);
        sql(QStringLiteral("UPDATE Tira SET Hab0 = '%1'").arg(QLatin1String(c.hab0)));
        if (c.registro)
            sql(QStringLiteral("INSERT INTO VERIFACTU_ENVIOS (departamento, Factura) VALUES "
                               "(2, 'FS13')"));
        Param.lActivadoConexionVeriFactu = c.verifactu;
        ventas.camarero = QString::fromLatin1(c.camarero);
        dialogos.clear();
        enlace->consultas.clear();
        bool edita = false;
        abre(2, [&](frmFacts &v) {
            v.bEdit->press();
            edita = v.editando();
            EXPECT_EQ(v.bAceptar->isVisible(), edita);
            EXPECT_EQ(v.bEdit->isVisible(), !edita);
            EXPECT_EQ(v.bPago[0]->isEnabled(), edita);
            EXPECT_EQ(v.fFacturas->isEnabled(), !edita);
        });
        EXPECT_EQ(edita, c.edita);
        EXPECT_EQ(t(dialogos), c.aviso);
        // Only a room document asks the hotel.
        EXPECT_EQ(enlace->consultas.isEmpty(), QByteArray(c.hab0).isEmpty())
            << t(enlace->consultas);
    }
}

// The payment keys put their method into the row being edited: a locked one is refused, a room
// takes the sales screen's room and opens the room key, and a cash key empties the room again.
TEST_P(EdicionFactsTest, PaymentKeysInTheEditedRow)
{
    Param.lVornisk = QStringLiteral("1");
    sql(QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre, BloqueoCobro, CobroBloquea) "
                       "VALUES (44, 'Bloqueado', 1, '1,4'), (45, 'Sin lista', 1, NULL)"));
    sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, Codigo, "
                       "Unidades, Importe, Habitacion) VALUES (2, '10', 1, 1, 1, 1, 5, '204')"));
    emitido(2, { 3 });
    struct Caso
    {
        const char *camarero;
        int boton;
        const char *aviso;
        const char *fila0;
        bool conHab;
    };
    const Caso casos[] = {
        { "44", 3, "Derechos de Usuario: Acceso Denegado", "1|Efectivo|11,00||", false },
        { "44", 0, "Derechos de Usuario: Acceso Denegado", "1|Efectivo|11,00||", false },
        { "44", 1, "", "2|Tarjeta|11,00||", false },
        { "45", 0, "", "1|Efectivo|11,00||", false },
        { "44", 2, "", "3|Habitación|11,00|204|", true },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.camarero + std::to_string(c.boton));
        ventas.camarero = QString::fromLatin1(c.camarero);
        dialogos.clear();
        abre(2, [&](frmFacts &v) {
            v.bEdit->press();
            ASSERT_TRUE(v.editando());
            v.bPago[size_t(c.boton)]->press();
            EXPECT_EQ(t(fila(v, 0)), c.fila0);
            EXPECT_EQ(v.bConHab->isEnabled(), c.conHab);
            if (c.conHab) {
                // Cash on a room row takes its room and name away.
                v.bPago[1]->press();
                EXPECT_EQ(t(fila(v, 0)), "2|Tarjeta|11,00||");
                EXPECT_FALSE(v.bConHab->isEnabled());
            }
        });
        EXPECT_EQ(t(dialogos), c.aviso);
    }
    // Nothing a key does is written.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Fp0 FROM Tira"))->toInt(), 1);
}

// Amounts typed into the rows: the rest opens the next row, 0 gives row 0 the whole total with
// the department's default method, and a text that is no number is refused.
TEST_P(EdicionFactsTest, AmountEntry)
{
    emitido(2, { 3, 0, "", "1", "100,00" });
    QStringList pasos;
    abre(2, [&](frmFacts &v) {
        v.bEdit->press();
        ASSERT_TRUE(v.editando());
        const std::pair<int, const char *> tecleos[] = { { 0, "50" }, { 1, "20" }, { 2, "10" } };
        for (const auto &[i, texto] : tecleos) {
            teclas = QString::fromLatin1(texto);
            pulsa(v.txtImp[i]);
        }
        pasos << filas(v);
        EXPECT_EQ(v.txtImp[1]->styleSheet(), QStringLiteral("background-color: #ffffff;"))
            << v.txtImp[1]->styleSheet().toStdString();
        teclas = QStringLiteral("0");
        pulsa(v.txtImp[3]);
        pasos << filas(v);
        EXPECT_EQ(v.nDesglose, 0);
        // A closed row takes no amount.
        teclas = QStringLiteral("5");
        pulsa(v.txtImp[4]);
        pasos << filas(v);
        dialogo = [](QDialog &d) {
            auto *k = qobject_cast<dialogs::frmNum *>(&d);
            if (!k)
                return false;
            k->cPanta->setText(QStringLiteral("1,2,3"));
            k->bAceptar->press();
            return true;
        };
        pulsa(v.txtImp[0]);
        pasos << filas(v);
    });
    EXPECT_EQ(t(pasos.join(u' ')),
        "1|Efectivo|50,00||/1|Efectivo|20,00||/1|Efectivo|10,00||/||30,00||/||||"
        " 1|Efectivo|110,00||/1||||/1||||/||||/||||"
        " 1|Efectivo|110,00||/1||||/1||||/||||/||||"
        " 1|Efectivo|110,00||/1||||/1||||/||||/||||");
    EXPECT_EQ(t(dialogos),
        "frmNum Importe (1)|frmNum Importe (2)|frmNum Importe (3)|frmNum Importe (4)|"
        "Importe: El importe tecleado no es un número: 1,2,3");
}

// A row that carries tips of 10 stops carrying them when 8 is typed into it; choosing a row for
// the tips runs the same checks as the load.
TEST_P(EdicionFactsTest, TipsFollowTheRowAmount)
{
    emitido(2, { 3, 0, "", "1", "100,00" });
    sql(QStringLiteral("UPDATE Tira SET Tips = 10, FpTips = 0"));
    QStringList marcas;
    auto marca = [&](frmFacts &v) {
        QString m;
        for (int i = 0; i < kFilasCobro; ++i)
            m += v.lTips[i]->isChecked() ? u'x' : u'.';
        marcas << m;
    };
    abre(2, [&](frmFacts &v) {
        marca(v);
        v.bEdit->press();
        teclas = QStringLiteral("8");
        pulsa(v.txtImp[0]);
        marca(v);
        // Row 1 now holds the rest, above the tips: it may carry them.
        v.lTips[1]->click();
        marca(v);
        // Row 0 holds 8, below the tips: refused.
        v.lTips[0]->click();
        marca(v);
    });
    EXPECT_EQ(t(marcas.join(u' ')), "x.... ..... .x... .....");
    EXPECT_EQ(t(dialogos),
        "frmNum Importe (1)|Error: No puede carga los Tips porque el importe de los mismos es "
        "mayor a "
        "esta forma de pago...");
}

class ConsultaPrueba : public Form
{
public:
    ConsultaPrueba()
        : Form(QStringLiteral("frmConsulta"))
    { }

protected:
    void onActivate() override
    {
        static_cast<TextField *>(oControl.data())->setText(QStringLiteral("306"));
        accept();
    }
};

// The invitation authorisation writes the authorised person into the row's room and name.
class Invi2Prueba : public Form
{
public:
    Invi2Prueba()
        : Form(QStringLiteral("frmInvi2"))
    { }

protected:
    void onActivate() override
    {
        auto *hab = static_cast<TextField *>(oControl.data());
        hab->setText(QStringLiteral("7"));
        const QString nombre
            = hab->objectName().replace(QStringLiteral("txtHab"), QStringLiteral("txtNom"));
        frm->findChild<TextField *>(nombre)->setText(QStringLiteral("D~Director"));
        accept();
    }
};

// A room typed on the keyboard brings its guest; the room picker's choice is checked against
// the room's credit; an invitation key asks who authorises it.
TEST_P(EdicionFactsTest, RoomAndInvitationEntry)
{
    Param.lLimiteCredito = QStringLiteral("1");
    enlace->huespedes = { { QStringLiteral("305"), QStringLiteral("Sr. Gómez") },
        { QStringLiteral("306"), QStringLiteral("Sra. Ruiz") } };
    enlace->credito = false;
    dialogs::RegistraDialogo(
        QStringLiteral("frmConsulta"), [] { return std::make_unique<ConsultaPrueba>(); });
    dialogs::RegistraDialogo(
        QStringLiteral("frmInvi2"), [] { return std::make_unique<Invi2Prueba>(); });
    dialogo = [](QDialog &d) {
        auto *k = qobject_cast<dialogs::frmTeclado *>(&d);
        if (!k)
            return false;
        k->setText(QStringLiteral("305"), 3);
        k->pressAceptar();
        return true;
    };
    emitido(2, { 3 });
    QStringList pasos;
    abre(2, [&](frmFacts &v) {
        v.bEdit->press();
        v.bPago[2]->press();
        pasos << fila(v, 0);
        pulsa(v.txtHab[0]);
        pasos << fila(v, 0);
        EXPECT_EQ(v.txtHab[0]->styleSheet(), QStringLiteral("background-color: #00ffff;"));
        v.bConHab->press();
        pasos << fila(v, 0);
        enlace->credito = true;
        v.bConHab->press();
        pasos << fila(v, 0);
        v.bPago[3]->press();
        pasos << fila(v, 0);
    });
    EXPECT_EQ(t(pasos.join(u' ')),
        "3|Habitación|11,00|| 3|Habitación|11,00|305|Sr. Gómez 3|Habitación|11,00|| "
        "3|Habitación|11,00|306|Sra. Ruiz 4|Invitación|11,00|7|D~Director");
    EXPECT_EQ(
        t(dialogos), "Credito Habitación: Limite de Credito Excedido !!! Elija otra Forma de Pago");
}

// Cancel puts the stored document back and the window back to browsing; the trace the edit
// opened is closed.
TEST_P(EdicionFactsTest, CancelRestoresTheStoredDocument)
{
    QTemporaryDir carpeta;
    const QString ruta = cRutaPrograma;
    cRutaPrograma = carpeta.path() + u'/';
    Param.lCreaFicheroLog = 1;
    emitido(2, { 3, 0, "", "1", "100,00" });
    QString antes, despues;
    abre(2, [&](frmFacts &v) {
        antes = filas(v);
        v.bEdit->press();
        EXPECT_TRUE(LogTicketAbierto());
        v.bPago[1]->press();
        teclas = QStringLiteral("40");
        pulsa(v.txtImp[0]);
        EXPECT_NE(filas(v), antes);
        v.bCancelar->press();
        despues = filas(v);
        EXPECT_FALSE(v.editando());
        EXPECT_FALSE(v.bPago[0]->isEnabled());
        EXPECT_TRUE(v.bEdit->isVisible());
        EXPECT_TRUE(v.bCancelar->isHidden());
        EXPECT_TRUE(v.fFacturas->isEnabled());
        EXPECT_FALSE(LogTicketAbierto());
    });
    cRutaPrograma = ruta;
    EXPECT_EQ(despues, antes);
    EXPECT_EQ(t(antes), "1|Efectivo|110,00||/||||/||||/||||/||||");
    QFile log(carpeta.filePath(QStringLiteral("3.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), QByteArray("Entrando modificaci\xf3n...\r\n"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Fp0 FROM Tira"))->toInt(), 1);
}

// The covers change writes that document's lines only, whatever others share its delivery-note
// number, and one log row; declined, nothing.
TEST_P(EdicionFactsTest, CoversOfOneDocument)
{
    nCamareroAutoriza = 40;
    for (int s = 1; s <= 4; ++s)
        emitido(2, { 3, 7, "", "12" }, s);
    emitido(2, { 4, 7, "", "13" });
    emitido(2, { 0, 7, "101", "14" });
    emitido(2, { 0, 0, "", "15" });
    auto comensales = [&] {
        QStringList r;
        auto q = db().query(QStringLiteral("SELECT N_Tiquet, Albaran, Comensales FROM Tira "
                                           "ORDER BY N_Tiquet, Albaran, Secuencia"));
        for (const QSqlRecord &f : *q)
            r << QStringLiteral("%1/%2:%3")
                     .arg(f.value(0).toInt())
                     .arg(f.value(1).toInt())
                     .arg(f.value(2).toInt());
        return r.join(u' ');
    };
    const QString inicial = comensales();
    teclas = QStringLiteral("3");
    respuestas = { false };
    abre(2, [&](frmFacts &v) {
        // The current row is ticket 4 first; ticket 3 is the next.
        while (v.Data1->value(QStringLiteral("N_Tiquet")).toInt() != 3)
            v.bAbajoM->press();
        pulsa(v.cPaxs);
        EXPECT_EQ(v.cPaxs->text(), QStringLiteral("3"));
        respuestas = { true };
        pulsa(v.cPaxs);
    });
    EXPECT_EQ(t(comensales()), "0/0:2 0/7:2 3/7:3 3/7:3 3/7:3 3/7:3 4/7:2");
    auto log = db().query(QStringLiteral("SELECT Operacion, Total, Departamento, Camarero, Mesa, "
                                         "Ticket FROM Operaciones_Usuarios"));
    ASSERT_TRUE(log.ok());
    ASSERT_EQ(log->size(), 1);
    EXPECT_EQ(t(registro((*log)[0])), "MODIFICACION PAX MESA CERRADA|3|2|40|12|3");
    EXPECT_NE(inicial, comensales());
}

// Without a current row only the log row is written: no table and number 0.
TEST_P(EdicionFactsTest, CoversWithoutDocument)
{
    nCamareroAutoriza = 40;
    teclas = QStringLiteral("5");
    respuestas = { true };
    abre(2, [&](frmFacts &v) { pulsa(v.cPaxs); });
    auto log = db().query(QStringLiteral("SELECT Operacion, Total, Mesa, Ticket FROM "
                                         "Operaciones_Usuarios"));
    ASSERT_TRUE(log.ok());
    ASSERT_EQ(log->size(), 1);
    EXPECT_EQ(t(registro((*log)[0])), "MODIFICACION PAX MESA CERRADA|5||0");
}

// The keys show the department's twelve lowest codes with their pictures; a picture that does
// not load leaves its key without one.
TEST_P(EdicionFactsTest, PaymentKeysShowTheMethodsAndPictures)
{
    QTemporaryDir carpeta;
    const QString png = carpeta.filePath(QStringLiteral("visa.png"));
    QPixmap dibujo(16, 16);
    dibujo.fill(Qt::blue);
    ASSERT_TRUE(dibujo.save(png));
    for (int c = 6; c <= 14; ++c)
        sql(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, "
                           "Tipo) VALUES (2, %1, 'Forma %1', 1)")
                .arg(c));
    db().exec(QStringLiteral("UPDATE Formas_Pago SET lImagen = 1, RutaImagen = ? WHERE "
                             "IdDepartamento = 2 AND IdCodFormaPago = 2"),
        { png });
    db().exec(QStringLiteral("UPDATE Formas_Pago SET lImagen = 1, RutaImagen = ? WHERE "
                             "IdDepartamento = 2 AND IdCodFormaPago = 1"),
        { carpeta.filePath(QStringLiteral("no-existe.png")) });
    emitido(2, { 3 });
    QStringList rotulos;
    QString iconos;
    abre(2, [&](frmFacts &v) {
        for (TouchButton *b : v.bPago) {
            rotulos << b->text();
            iconos += b->icon().isNull() ? u'.' : u'x';
        }
    });
    EXPECT_EQ(t(rotulos),
        "1 - Efectivo|2 - Tarjeta|3 - Habitación|4 - Invitación|5 - Descuentos|6 - Forma 6|"
        "7 - Forma 7|8 - Forma 8|9 - Forma 9|10 - Forma 10|11 - Forma 11|12 - Forma 12");
    EXPECT_EQ(t(iconos), ".x..........");
}

// The club discount is the document's food share per cover, and 0 without covers; it only
// answers while editing.
TEST_P(EdicionFactsTest, ClubDiscountPerCover)
{
    Param.lTavon = QStringLiteral("1");
    producto(1, 0);
    struct Caso
    {
        int comensales;
        const char *club;
        const char *total;
    };
    const Caso casos[] = { { 2, "50", "55,00" }, { 3, "33,3333", "73,33" }, { 0, "0", "110,00" } };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.comensales);
        sql(QStringLiteral("DELETE FROM Tira"));
        emitido(2, { 3, 0, "", "1", "100,00" });
        sql(QStringLiteral("UPDATE Tira SET Comensales = %1").arg(c.comensales));
        abre(2, [&](frmFacts &v) {
            ASSERT_TRUE(v.lTavon->isVisible());
            v.lTavon->setChecked(true);
            EXPECT_EQ(v.cDtoClub->caption(), QStringLiteral("0,00"));
            v.lTavon->setChecked(false);
            v.bEdit->press();
            v.lTavon->setChecked(true);
            EXPECT_EQ(t(v.cDtoClub->caption()), c.club);
            EXPECT_EQ(t(v.lTotal->caption()), c.total);
            v.lTavon->setChecked(false);
            EXPECT_EQ(t(v.cDtoClub->caption()), "0");
            EXPECT_EQ(t(v.lTotal->caption()), "110,00");
        });
    }
}

class CliPruebaFacts : public Form
{
public:
    CliPruebaFacts()
        : Form(QStringLiteral("frmCli"))
    { }
    static inline QString destino;

protected:
    void onActivate() override
    {
        destino = oControl ? oControl->objectName() : QString();
        reject();
    }
};

// The customer box opens the customer dialog by name, with itself as the target.
TEST_P(EdicionFactsTest, CustomerBoxOpensTheCustomerDialog)
{
    emitido(2, { 3 });
    // The start-up installs the real customer dialog: taken away, as on a terminal without it.
    dialogs::RegistraDialogo(QStringLiteral("frmCli"), {});
    abre(2, [&](frmFacts &v) { pulsa(v.txtCliente); });
    EXPECT_TRUE(t(dialogos).find("no disponible") != std::string::npos) << t(dialogos);
    dialogs::RegistraDialogo(
        QStringLiteral("frmCli"), [] { return std::make_unique<CliPruebaFacts>(); });
    dialogos.clear();
    abre(2, [&](frmFacts &v) { pulsa(v.txtCliente); });
    EXPECT_EQ(t(CliPruebaFacts::destino), "txtCliente");
    EXPECT_EQ(t(dialogos), "");
}

// The window as the terminal shows it, editing a document paid in two rows.
TEST_P(EdicionFactsTest, Screenshot)
{
    emitido(2, { 4, 0, "204", "9", "18,40", 1, "2", 0, "20:00:00", 0 });
    emitido(2, { 3, 0, "", "7", "100,00" });
    abre(2, [&](frmFacts &v) {
        while (v.Data1->value(QStringLiteral("N_Tiquet")).toInt() != 3)
            v.bAbajoM->press();
        v.bEdit->press();
        teclas = QStringLiteral("50");
        pulsa(v.txtImp[0]);
        v.bPago[1]->press();
        pulsa(v.lTipo[1]);
        EXPECT_TRUE(test::guardaEnPantalla(v, QStringLiteral("frmFacts-edit")));
        EXPECT_TRUE(
            test::guardaEnPantalla(v, QStringLiteral("frmFacts-edit-1920"), QSize(1920, 1080)));
    });
}

KUZ_INSTANTIATE_DB_TEST(EdicionFactsTest);

} // namespace
