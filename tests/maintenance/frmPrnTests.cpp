// The printer profile editor on the demo site, driven as a person does: its taps, keypads,
// questions and keys, and the row of Impresoras it leaves, on both engines.
#include "dialogs/DialogosNombre.h"
#include "maintenance/frmPrn.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace kuz;
using maintenance::frmPrn;

namespace {

const char *const kColumnas = "Copias, Inicializar, Lineas, Tamaño, Apertura, Corte, Cabecera1, "
                              "Cabecera2, Cabecera3, Cabecera4, Cabecera5, Peticion_Slip, "
                              "Negrilla_ON, Negrilla_OFF, Doble_Ancho_ON, Doble_Ancho_OFF, "
                              "Doble_Alto_ON, Doble_Alto_OFF, TextoGracias, Logo, LogoPieTicket";

class FrmPrn : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        // The bar's ticket printer differs from the demo's generic profile in every column.
        sql(QStringLiteral(
            "UPDATE Impresoras SET Copias = 2, Inicializar = 'ini', Lineas = 40, Tamaño = 'tam', "
            "Apertura = 'cajon', Corte = 'corte', Cabecera1 = 'c1', Cabecera2 = 'c2', Cabecera3 "
            "= 'c3', Cabecera4 = 'c4', Cabecera5 = 'c5', Peticion_Slip = 'slip', Negrilla_ON = "
            "'n1', Negrilla_OFF = 'n0', Doble_Ancho_ON = 'a1', Doble_Ancho_OFF = 'a0', "
            "Doble_Alto_ON = 'h1', Doble_Alto_OFF = 'h0', TextoGracias = 'gracias', Logo = "
            "'27 64', LogoPieTicket = '27 65' WHERE IdCodigoImpresora = 2 AND Impresora = "
            "'Impresora Barra'"));
        ASSERT_EQ(perfil(2, "Impresora Barra").size(), 1);
        ASSERT_EQ(perfil(1, "Impresora Tickets").size(), 1);
    }
    void TearDown() override
    {
        platform::Modal::script({});
        DbTest::TearDown();
    }

    QStringList perfil(int dpto, const char *impresora)
    {
        // The fixture reads its statements as Latin-1 (the column "Tamaño").
        const QByteArray sql = QStringLiteral("SELECT %1 FROM Impresoras WHERE IdCodigoImpresora "
                                              "= %2 AND Impresora = '%3'")
                                   .arg(QString::fromUtf8(kColumnas))
                                   .arg(dpto)
                                   .arg(QString::fromUtf8(impresora))
                                   .toLatin1();
        return filas({ sql.constData() });
    }

    // Opens the editor as the printer picker does and runs `acciones` on it; every other dialog
    // is recorded: a keypad types the next of m_tecleos, a question takes the next of
    // m_respuestas, a notice is accepted.
    void abre(int dpto, const QString &impresora, const std::function<void(frmPrn &)> &acciones)
    {
        frmPrn::registra();
        platform::Modal::script([&](QDialog &d) {
            if (auto *f = qobject_cast<frmPrn *>(&d)) {
                acciones(*f);
                if (f->isVisible())
                    f->reject();
                return;
            }
            m_dialogos << test::textoDialogo(d);
            if (test::tecleaSiEsTeclado(d, m_tecleos))
                return;
            const bool pregunta
                = d.findChild<platform::TouchButton *>(QStringLiteral("bCancelar")) != nullptr;
            const bool si = !pregunta || (!m_respuestas.isEmpty() && m_respuestas.takeFirst());
            if (auto *b = d.findChild<platform::TouchButton *>(
                    si ? QStringLiteral("bAceptar") : QStringLiteral("bCancelar")))
                b->press();
            else
                d.accept();
        });
        EXPECT_TRUE(dialogs::AbreDialogo(
            QStringLiteral("frmPrn"), nullptr, nullptr, [&](platform::Form &f) {
                f.setProperty("nDpto", dpto);
                f.setProperty("cImpresora", impresora);
            }));
    }

    QStringList m_dialogos;
    QList<bool> m_respuestas;
    QStringList m_tecleos;
};

const char *const kPregunta = "Impresora no definida: No existe definición para la Impresora "
                              "seleccionada, ¿Desea cargar una genérica...";

// A printer that has a profile shows it, enabled; taps edit it through the keypads, without
// asking again, and Accept writes the row; an untouched empty header stays Null.
TEST_P(FrmPrn, ProfileFoundIsEditedAndAccepted)
{
    const QStringList antes = perfil(1, "Impresora Tickets");
    m_tecleos = { QStringLiteral("\"Bar Demo\""), QStringLiteral("3") };
    abre(1, QStringLiteral("Impresora Tickets"), [&](frmPrn &f) {
        EXPECT_EQ(
            f.windowTitle(), QStringLiteral("Configuración de la Impresora (Departamento: 1)"));
        EXPECT_EQ(f.lblImp->caption(), QStringLiteral("Impresora Tickets"));
        EXPECT_TRUE(f.fFicha->isEnabled());
        EXPECT_FALSE(f.fImpresoras->isVisible());
        EXPECT_EQ(f.txtCabe[0]->text(), QStringLiteral("\"Restaurante Demo KUZ\""));
        EXPECT_EQ(f.txtCopias->text(), QStringLiteral("1"));
        EXPECT_EQ(f.txtCabe[4]->text(), QString());
        QTest::mouseClick(f.txtCabe[3], Qt::LeftButton);
        // Any caption opens the numeric keypad on the copies.
        QTest::mouseClick(f.Label1.back(), Qt::LeftButton);
        EXPECT_EQ(f.Label1.back()->caption(), QStringLiteral("Gracias x su Visita:"));
        EXPECT_EQ(f.txtCabe[3]->text(), QStringLiteral("\"Bar Demo\""));
        EXPECT_EQ(f.txtCopias->text(), QStringLiteral("3"));
        f.bAceptar->press();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(m_dialogos, (QStringList { "frmTeclado", "frmNum" }));
    QStringList esperado = antes;
    QStringList columnas = esperado[0].split(u'|');
    columnas[0] = QStringLiteral("3");
    columnas[9] = QStringLiteral("\"Bar Demo\"");
    EXPECT_EQ(columnas[10], QStringLiteral("Null"));
    EXPECT_EQ(perfil(1, "Impresora Tickets").join(u'\n').toStdString(),
        columnas.join(u'|').toStdString());
}

TEST_P(FrmPrn, GenericProfileAcceptedOrDeclined)
{
    m_respuestas = { true };
    abre(3, QStringLiteral("EPSON TM-T20;USB001"), [&](frmPrn &f) {
        EXPECT_EQ(
            f.windowTitle(), QStringLiteral("Configuración de la Impresora (Departamento: 3)"));
        EXPECT_TRUE(f.perfilCargado());
        EXPECT_TRUE(f.fFicha->isEnabled());
        EXPECT_EQ(f.txtCabe[1]->text(),
            QStringLiteral("Chr(27) + \"!\" + Chr(57) + \"      KALVIAN      \""));
        // A keypad closing brings the editor back without a second search or question.
        m_tecleos = { QStringLiteral("2") };
        QTest::mouseClick(f.txtLíneas, Qt::LeftButton);
        EXPECT_EQ(f.txtLíneas->text(), QStringLiteral("2"));
    });
    EXPECT_EQ(m_dialogos.join(u'\n').toStdString(),
        (QStringList { kPregunta, "frmNum" }).join(u'\n').toStdString());
    // Copias, Inicializar, Lineas, Tamaño, Apertura, Corte, Cabecera1 to 5, Peticion_Slip, the
    // six bold and size sequences, TextoGracias, Logo, LogoPieTicket.
    QStringList generico { "1", "", "0", "Chr(27) + \"!\" + Chr(~)", "Null",
        "Chr(27) + \"@\" + Chr(27) + \"i\"", "Chr(27) + \"!\" + Chr(57) + \"       HOTEL \"",
        "Chr(27) + \"!\" + Chr(57) + \"      KALVIAN      \"",
        "Chr(27) + \"!\" + Chr(40) + \"      - BAR -\"", "Chr(27) + \"!\" + Chr(1)", "Null" };
    for (int i = 0; i < 9; ++i)
        generico << QString();
    generico << QStringLiteral("Null");
    EXPECT_EQ(perfil(3, "EPSON TM-T20;USB001").join(u'\n').toStdString(),
        generico.join(u'|').toStdString());

    m_dialogos.clear();
    m_respuestas = { false };
    abre(3, QStringLiteral("Otra;LPT1"), [&](frmPrn &f) {
        EXPECT_FALSE(f.perfilCargado());
        EXPECT_FALSE(f.fFicha->isEnabled());
        for (auto *b : { f.bAceptar, f.bEliminar, f.bCopiar })
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_TRUE(f.bCerrar->isEnabled());
    });
    EXPECT_EQ(m_dialogos, QStringList { kPregunta });
    EXPECT_TRUE(perfil(3, "Otra;LPT1").isEmpty());
}

// Lines and copies are checked for numeric form, lines first, then for what they can hold (lines
// not negative within their column, copies 1 to 99); an empty one takes its default; a refused
// one writes nothing and keeps the editor open.
TEST_P(FrmPrn, LinesAndCopiesMustBeNumbersTheyCanHold)
{
    struct Caso
    {
        const char *lineas, *copias, *aviso, *guardado; // guardado: "Copias|Lineas", "" if none
    };
    const char *lineasFuera = "Valor fuera de rango: «Líneas» ha de estar entre 0 y 32767.";
    const char *copiasFuera = "Valor fuera de rango: «Copias» ha de estar entre 1 y 99.";
    const Caso casos[] = {
        { "abc", "x", "Error: El número de líneas ha de ser numérico...", "" },
        { "12", "dos", "Error: El número de copias ha de ser numérico...", "" },
        { " ", "", "", "1|0" },
        { "-2", "1,5", lineasFuera, "" },
        { "99999", "1", lineasFuera, "" },
        { "12", "-1", copiasFuera, "" },
        { "12", "0", copiasFuera, "" },
        { "12", "100", copiasFuera, "" },
        { "0", "1,5", "", "2|0" },
        { "66", "99", "", "99|66" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.lineas) + "/" + c.copias);
        sql(QStringLiteral("UPDATE Impresoras SET Copias = 9, Lineas = 9 WHERE IdCodigoImpresora "
                           "= 1 AND Impresora = 'Impresora Tickets'"));
        m_dialogos.clear();
        abre(1, QStringLiteral("Impresora Tickets"), [&](frmPrn &f) {
            f.txtLíneas->setText(QString::fromUtf8(c.lineas));
            f.txtCopias->setText(QString::fromUtf8(c.copias));
            f.bAceptar->press();
            EXPECT_EQ(f.isVisible(), *c.aviso != 0);
        });
        EXPECT_EQ(
            m_dialogos, *c.aviso ? QStringList { QString::fromUtf8(c.aviso) } : QStringList());
        const QString guardado
            = *c.guardado ? QString::fromUtf8(c.guardado) : QStringLiteral("9|9");
        EXPECT_EQ(filas({ "SELECT Copias, Lineas FROM Impresoras WHERE IdCodigoImpresora = 1 AND "
                          "Impresora = 'Impresora Tickets'" }),
            QStringList { guardado });
    }
}

// The copy takes every column after the key from the printer chosen in the list, and only
// Accept writes it; Close leaves the row as it was.
TEST_P(FrmPrn, CopyFromAnotherPrinterByNames)
{
    const QStringList fuente = perfil(2, "Impresora Barra");
    const QStringList antes = perfil(1, "Impresora Tickets");
    for (const bool acepta : { false, true }) {
        abre(1, QStringLiteral("Impresora Tickets"), [&](frmPrn &f) {
            f.bCopiar->press();
            EXPECT_TRUE(f.fImpresoras->isVisible());
            auto &lista = f.grdImpresoras->recordSet();
            // The default printers' rows (departments 900 and 901) are not listed.
            for (int i = 0; i < lista.rowCount(); ++i)
                EXPECT_LT(lista.value(i, QStringLiteral("IdCodigoImpresora")).toInt(), 900);
            int fila = -1;
            for (int i = 0; i < lista.rowCount(); ++i)
                if (lista.value(i, QStringLiteral("Impresora")).toString()
                    == QStringLiteral("Impresora Barra"))
                    fila = i;
            ASSERT_GE(fila, 0);
            f.grdImpresoras->selectRow(fila);
            f.Command1->press();
            EXPECT_FALSE(f.fImpresoras->isVisible());
            EXPECT_EQ(f.txtCabe[4]->text(), QStringLiteral("c5"));
            EXPECT_EQ(f.lblImp->caption(), QStringLiteral("Impresora Tickets"));
            (acepta ? f.bAceptar : f.bCerrar)->press();
        });
        EXPECT_EQ(perfil(1, "Impresora Tickets"), acepta ? fuente : antes);
    }
    EXPECT_TRUE(m_dialogos.isEmpty()) << m_dialogos.join(u'\n').toStdString();
    EXPECT_EQ(perfil(2, "Impresora Barra"), fuente);
}

TEST_P(FrmPrn, CopyListEmptyOrWithoutChoice)
{
    // Only profiles of departments that are gone: the list is empty.
    sql(QStringLiteral("DELETE FROM Impresoras WHERE IdCodigoImpresora < 900"));
    m_respuestas = { true };
    abre(4, QStringLiteral("Nueva;LPT1"), [&](frmPrn &f) {
        f.bCopiar->press();
        EXPECT_EQ(f.grdImpresoras->recordSet().rowCount(), 0);
        f.Command1->press();
        EXPECT_TRUE(f.fImpresoras->isVisible());
        f.Command2->press();
        EXPECT_FALSE(f.fImpresoras->isVisible());
    });
    EXPECT_EQ(m_dialogos, (QStringList { kPregunta, "Error: No existen impresoras definidas..." }));
}

TEST_P(FrmPrn, DeleteAsksFirst)
{
    m_respuestas = { false, true };
    for (int vez = 0; vez < 2; ++vez)
        abre(2, QStringLiteral("Impresora Barra"), [&](frmPrn &f) {
            f.bEliminar->press();
            EXPECT_EQ(f.isVisible(), vez == 0);
        });
    EXPECT_EQ(m_dialogos,
        (QStringList { "Eliminar definición: ¿Desea eliminar la definición actual?",
            "Eliminar definición: ¿Desea eliminar la definición actual?",
            "Aviso: Definición eliminada" }));
    EXPECT_TRUE(perfil(2, "Impresora Barra").isEmpty());
}

// Cancel leaves the edits behind, as Close does.
TEST_P(FrmPrn, CancelDiscards)
{
    const QStringList antes = perfil(2, "Impresora Barra");
    abre(2, QStringLiteral("Impresora Barra"), [&](frmPrn &f) {
        f.txtCorte->setText(QStringLiteral("otro"));
        f.bCancelar->press();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(perfil(2, "Impresora Barra"), antes);
}

TEST_P(FrmPrn, Screenshots)
{
    if (isPostgres())
        GTEST_SKIP() << "the same window as on SQLite";
    struct Toma
    {
        int dpto;
        const char *impresora, *nombre;
        bool lista;
    };
    m_respuestas = { true };
    for (const Toma &t : { Toma { 2, "Impresora Barra", "frmPrn-perfil", false },
             Toma { 3, "EPSON TM-T20;USB001", "frmPrn-generica", false },
             Toma { 2, "Impresora Barra", "frmPrn-copia", true } })
        abre(t.dpto, QString::fromUtf8(t.impresora), [&](frmPrn &f) {
            if (t.lista)
                f.bCopiar->press();
            const QString nombre = QString::fromUtf8(t.nombre);
            EXPECT_TRUE(test::guardaEnPantalla(f, nombre));
            EXPECT_TRUE(
                test::guardaEnPantalla(f, nombre + QStringLiteral("-1920"), QSize(1920, 1080)));
        });
}

} // namespace

KUZ_INSTANTIATE_DB_TEST(FrmPrn);
