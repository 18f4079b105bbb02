// The parameters dialog on the demo site, pressed as a person does: every setting shown from its
// column and written back, the refusals, the counters another terminal moves meanwhile, the
// editors behind its keys and captions, the command keys and the service tests.
#include "dialogs/DialogosNombre.h"
#include "dialogs/frmNum.h"
#include "dialogs/frmTeclado.h"
#include "fiscal/ticketbai/AlmacenTicketBAI.h"
#include "maintenance/EnlacesMantenimiento.h"
#include "maintenance/frmIni.h"
#include "maintenance/frmPara2.h"
#include "platform/core/Importe.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/FirmanteTBAIFalso.h"
#include "support/Pantallazo.h"
#include "support/ProcesoHijo.h"
#include "support/ProgramasFalsos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <optional>
#include <thread>
#include <utility>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::maintenance::frmPara2;

namespace frm_para2_tests {

std::string s(const QString &t)
{
    return t.toStdString();
}

// What a test answers a dialog with: keys typed on the keypads, a file chosen (empty:
// cancelled), questions answered in turn; everything shown is kept.
struct Guion
{
    QStringList tecleos;
    QString fichero;
    QList<bool> respuestas;
    QStringList vistos;
    QString tituloFichero, ofrecido;
};

class FrmPara2 : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_param = Param;
        m_terminal = cIDKuz;
        m_globales = { cDireccion, cNIF, cFrontInput, cFrontOutput, cFrontPara, cCajon,
            cTBAIServidor, cTBAIPuerto };
        m_euro = nCambioEuro;
        loadDemo();
        cIDKuz = QStringLiteral("1");
        Param.lActivaCajonCashlogy = 0;
        Param.lActivaModoOffline = 0;
        responde();
    }
    void TearDown() override
    {
        Modal::script({});
        if (Forms::loaded<frmPara2>())
            Forms::unload<frmPara2>();
        Param = m_param;
        cIDKuz = m_terminal;
        if (m_globales.size() == 8) {
            cDireccion = m_globales[0];
            cNIF = m_globales[1];
            cFrontInput = m_globales[2];
            cFrontOutput = m_globales[3];
            cFrontPara = m_globales[4];
            cCajon = m_globales[5];
            cTBAIServidor = m_globales[6];
            cTBAIPuerto = m_globales[7];
        }
        nCambioEuro = m_euro;
        maintenance::enlacesMantenimiento() = {};
        dialogs::RegistraDialogo(QStringLiteral("frmIni"), {});
        fiscal::ticketbai::OlvidaAjustesTBAI();
        DbTest::TearDown();
    }

    void responde()
    {
        Modal::script([this](QDialog &d) {
            if (auto *f = qobject_cast<QFileDialog *>(&d)) {
                m_guion.tituloFichero = f->windowTitle();
                m_guion.ofrecido = f->selectedFiles().value(0);
                if (m_guion.fichero.isEmpty()) {
                    d.reject();
                    return;
                }
                f->selectFile(m_guion.fichero);
                d.accept();
                return;
            }
            if (qobject_cast<dialogs::frmNum *>(&d))
                m_guion.vistos << QStringLiteral("frmNum");
            else if (auto *k = qobject_cast<dialogs::frmTeclado *>(&d))
                m_guion.vistos << QStringLiteral("frmTeclado:") + k->text();
            if (test::tecleaSiEsTeclado(d, m_guion.tecleos))
                return;
            m_guion.vistos << test::textoDialogo(d);
            const bool pregunta = d.findChild<TouchButton *>(QStringLiteral("bCancelar"));
            const bool si
                = !pregunta || m_guion.respuestas.isEmpty() || m_guion.respuestas.takeFirst();
            if (auto *b = d.findChild<TouchButton *>(
                    si ? QStringLiteral("bAceptar") : QStringLiteral("bCancelar")))
                b->press();
            else if (si)
                d.accept();
            else
                d.reject();
        });
    }

    frmPara2 *abre()
    {
        if (Forms::loaded<frmPara2>())
            Forms::unload<frmPara2>();
        frmPara2 *w = Forms::get<frmPara2>();
        w->show();
        return w;
    }
    template <typename T = QWidget> T *control(frmPara2 *w, const char *nombre)
    {
        T *c = w->findChild<T *>(QString::fromUtf8(nombre));
        EXPECT_NE(c, nullptr) << nombre;
        return c;
    }
    // A tap on the control, on its tab.
    void toca(frmPara2 *w, QWidget *c)
    {
        for (QWidget *p = c; p; p = p->parentWidget())
            if (w->SSTab1->indexOf(p) >= 0)
                w->SSTab1->setCurrentWidget(p);
        QTest::mouseClick(c, Qt::LeftButton);
    }
    QString texto(frmPara2 *w, const char *nombre)
    {
        QWidget *c = control(w, nombre);
        if (auto *m = qobject_cast<QCheckBox *>(c))
            return m->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        if (auto *l = qobject_cast<QComboBox *>(c))
            return l->currentText();
        return qobject_cast<QLineEdit *>(c)->text();
    }
    void pon(frmPara2 *w, const char *nombre, const QString &t)
    {
        QWidget *c = control(w, nombre);
        if (auto *m = qobject_cast<QCheckBox *>(c))
            m->setChecked(t == u"1");
        else if (auto *l = qobject_cast<QComboBox *>(c))
            l->setEditText(t);
        else
            qobject_cast<QLineEdit *>(c)->setText(t);
    }
    // A stored value as text: "Null", or an amount with four decimals when `importe`.
    QString columna(const QString &tabla, const QString &col, bool importe = false)
    {
        auto r = db().scalar(QStringLiteral("SELECT %1 FROM %2 LIMIT 1").arg(col, tabla));
        EXPECT_TRUE(r.ok()) << s(r.error());
        if (!r.ok())
            return QStringLiteral("?");
        if (r->isNull())
            return QStringLiteral("Null");
        if (importe)
            return Importe::fromVariant(*r)->toSqlText();
        return r->toString();
    }
    void guarda(const QString &tabla, const QString &col, const QVariant &v)
    {
        auto r = db().exec(QStringLiteral("UPDATE %1 SET %2 = ?").arg(tabla, col), { v });
        ASSERT_TRUE(r.ok()) << s(r.error());
    }
    QString parametro(const QString &terminal, const QString &clave)
    {
        auto r = db().scalar(
            QStringLiteral("SELECT Valor FROM Parametros_KUZ WHERE IDKuz = ? AND Parametro = ?"),
            { terminal, clave });
        return r.ok() && r->isValid() ? r->toString() : QStringLiteral("(ninguno)");
    }

    Guion m_guion;
    TerminalParams m_param;
    QString m_terminal;
    QStringList m_globales;
    double m_euro = 0;
};

// Every setting: the stored value (Null where the case is about it), what the box shows, what is
// typed over it ("=" leaves it) and what acceptance stores.
TEST_P(FrmPara2, EverySettingIsShownFromItsColumnAndWrittenBack)
{
    const QVariant nulo;
    struct Caso
    {
        const char *tabla, *control, *columna;
        QVariant guardado;
        const char *mostrado, *tecleado, *grabado;
        bool importe;
    } casos[] = {
        { "Configuracion", "txtDirección", "Direccion", "Calle Mayor 1", "Calle Mayor 1",
            "Gran Vía 2 ", "Gran Vía 2 ", false },
        { "Configuracion", "txtNIF", "NIF", nulo, "", "", "", false },
        { "Configuracion", "txtFrontPara", "cFrontPara", "p.dbf", "p.dbf", "=", "p.dbf", false },
        { "Configuracion", "SaludoTicket(4)", "Idioma4", "Agur", "Agur", "Eskerrik asko",
            "Eskerrik asko", false },
        { "Configuracion", "txtDonativo", "TextoDonativo", "Donativo", "Donativo", "=", "Donativo",
            false },
        { "Configuracion", "txtEuro", "CambioEuro", 166.386, "166,386", "2.500,75", "2500.7500",
            true },
        { "Configuracion", "txtMP", "PreDtoMP", "0.3", "0,3", "0,10", "0.1000", true },
        { "Configuracion", "ArtDes", "ArticuloDes", nulo, "", "12", "12", false },
        { "Configuracion", "FamDes", "FamiliaDes", 4, "4", "1.000", "1000", false },
        { "Configuracion", "cPuerto", "PtoCajon", nulo, "LPT1", "=", "LPT1", false },
        { "Configuracion", "cPtoEnt", "PtoInput", "COM9", "COM9", "=", "COM9", false },
        { "Configuracion", "cPtoSal", "PtoOutput", "", "LPT1", "COM2", "COM2", false },
        { "Configuracion", "cCajón", "Cajon", "27 112", "27 112", "=", "27 112", false },
        { "Configuracion", "cSecEnt", "SecInput", "Hola", "Hola", "", " ", false },
        { "Configuracion", "cSecSal", "SecOutput", nulo, "", "=", " ", false },
        { "Configuracion", "txtlinTicket(5)", "LinDetalleTicket5", "L6", "L6", "Línea 6", "Línea 6",
            false },
        { "Configuracion", "txtNomHotel", "NomHotel", "Demo", "Demo", "=", "Demo", false },
        { "Configuracion", "txtCompac", "Compactada", nulo, "", "01/01/2020", "Null", false },
        { "Configuracion", "txtImagenBloq", "ImagenBloqueo", nulo, "", "logo.bmp", "logo.bmp",
            false },
        { "Configuracion", "txtFamiliaMensaje", "FamiliaMensaje", nulo, "", "", "0", false },
        { "Configuracion", "txtProductoMensaje", "ArticuloMensaje", "7", "7", "=", "7", false },
        { "Configuracion", "txtnLineasBlanco", "nLineasBlancoImpComandas", 2, "2", "", "0", false },
        { "Configuracion", "txtTarifa8", "TextoTarifa8", nulo, "", "Noche", "Noche", false },
        { "Configuracion", "txtlongHab", "LongHab", nulo, "3", "=", "3", false },
        { "Configuracion", "txtIniCarac", "ChrInicioCadena", ";", ";", "=", ";", false },
        { "Configuracion", "txtArticulosDatisa", "RutaFicheroDatisa", nulo, "", "a.txt", "a.txt",
            false },
        { "Configuracion", "cActivoFrontSQL", "ActivaConexionFrontSQL", 0, "0", "1", "1", false },
        // Off on this terminal: neither shown nor written.
        { "Configuracion", "txtRutaPeticionCashlogy", "RutaPeticionCashlogy", "/c", "", "/d", "/c",
            false },
        // Never filled nor written.
        { "Configuracion", "txtTiempoMesas", "TiempoActualizaMesas", 5, "", "9", "5", false },
        { "TicketBai", "TBAIServer", "SERVIDOR", " 10.0.0.1 ", "10.0.0.1", "=", "10.0.0.1", false },
        { "TicketBai", "TBAIPuerto", "PUERTO", "8765", "8765", "4441 ", "4441 ", false },
        { "TicketBai", "TBAIHacienda", "HACIENDA", 2, "2", "3 - Araba", "3", false },
        { "TicketBai", "TBAIIndiceCert", "INDEX_CERTIFICADO", "2", "2", "=", "2", false },
        { "TicketBai", "cActivadoTBAI", "ACTIVADO", 0, "0", "1", "1", false },
        { "TicketBai", "TBAIModo", "MODO_TEST", 1, "1", "0", "0", false },
        { "TicketBai", "cEnviaHacienda", "ENVIA_HACIENDA", 1, "1", "=", "1", false },
    };
    for (const Caso &c : casos)
        guarda(QString::fromUtf8(c.tabla), QString::fromUtf8(c.columna), c.guardado);
    guarda(QStringLiteral("Configuracion"), QStringLiteral("FamiliaEscote"), QVariant());
    guarda(QStringLiteral("Configuracion"), QStringLiteral("ArticuloEscote"), QVariant());
    sql(QStringLiteral(
        "DELETE FROM Parametros_KUZ WHERE Parametro = 'lActivadoConexionTicketBAI'"));

    frmPara2 *w = abre();
    for (const char *puerto : { "cPuerto", "cPtoEnt", "cPtoSal" }) {
        QStringList lista;
        for (int i = 0; i < control<QComboBox>(w, puerto)->count(); ++i)
            lista << control<QComboBox>(w, puerto)->itemText(i);
        EXPECT_EQ(s(lista.join(u',')), "LPT1,COM1,COM2,COM3,COM4,COM5,COM6") << puerto;
    }
    for (const Caso &c : casos) {
        EXPECT_EQ(s(texto(w, c.control)), c.mostrado) << c.control;
        if (qstrcmp(c.tecleado, "=") != 0)
            pon(w, c.control, QString::fromUtf8(c.tecleado));
    }
    w->bAceptar->press();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_TRUE(m_guion.vistos.isEmpty()) << s(m_guion.vistos.join(u'\n'));
    for (const Caso &c : casos)
        EXPECT_EQ(s(columna(QString::fromUtf8(c.tabla), QString::fromUtf8(c.columna), c.importe)),
            c.grabado)
            << c.control;
    // Both split-article boxes empty store 0 and 0; the switch reaches the terminal's row.
    EXPECT_EQ(s(columna(QStringLiteral("Configuracion"), QStringLiteral("FamiliaEscote"))), "0");
    EXPECT_EQ(s(columna(QStringLiteral("Configuracion"), QStringLiteral("ArticuloEscote"))), "0");
    EXPECT_EQ(s(parametro(QStringLiteral("1"), QStringLiteral("lActivadoConexionTicketBAI"))), "1");
    EXPECT_EQ(Param.lActivadoConexionTicketBAI, 1);
    // The process-wide values, trimmed where they are.
    EXPECT_EQ(s(cDireccion), "Gran Vía 2");
    EXPECT_DOUBLE_EQ(nCambioEuro, 2500.75);
    EXPECT_EQ(s(cTBAIPuerto), "4441");
    EXPECT_EQ(nTBAIHacienda, 3);
    EXPECT_EQ(lTBAIModoTest, false);

    // Opened again, the dialog shows what was saved.
    w = abre();
    EXPECT_EQ(s(texto(w, "txtEuro")), "2500,750");
    EXPECT_EQ(s(texto(w, "SaludoTicket(4)")), "Eskerrik asko");
    EXPECT_EQ(s(texto(w, "txtFamiliaMensaje")), "0");
}

// The Cashlogy folders with the drawer on; an empty TicketBAI table or configuration table is
// neither filled nor written, and nothing is inserted.
TEST_P(FrmPara2, ConditionalStoresFollowTheirSwitchAndRows)
{
    Param.lActivaCajonCashlogy = 1;
    guarda(QStringLiteral("Configuracion"), QStringLiteral("RutaGuardadoCashlogy"), "/guarda");
    sql(QStringLiteral("DELETE FROM TicketBai;"
                       "DELETE FROM Parametros_KUZ WHERE Parametro = 'lActivadoConexionTicketBAI';"
                       "INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor) VALUES "
                       "('1', 'lActivadoConexionTicketBAI', '0')"));
    frmPara2 *w = abre();
    EXPECT_EQ(s(texto(w, "txtRutaGuardadoCashlogy")), "/guarda");
    EXPECT_EQ(s(texto(w, "TBAIPuerto")), "4440");
    EXPECT_EQ(s(texto(w, "TBAIHacienda")), "Álava, Bizkaia y Gipuzkoa");
    pon(w, "txtRutaGuardadoCashlogy", QStringLiteral("/nueva"));
    pon(w, "cActivadoTBAI", QStringLiteral("1"));
    w->bAceptar->press();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(s(columna(QStringLiteral("Configuracion"), QStringLiteral("RutaGuardadoCashlogy"))),
        "/nueva");
    EXPECT_EQ(s(columna(QStringLiteral("TicketBai"), QStringLiteral("COUNT(*)"))), "0");
    EXPECT_EQ(s(parametro(QStringLiteral("1"), QStringLiteral("lActivadoConexionTicketBAI"))), "0");

    sql(QStringLiteral("DELETE FROM Configuracion"));
    w = abre();
    EXPECT_EQ(s(texto(w, "txtEuro")), "0,00");
    pon(w, "txtDirección", QStringLiteral(" Plaza 3 "));
    w->bAceptar->press();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(s(columna(QStringLiteral("Configuracion"), QStringLiteral("COUNT(*)"))), "0");
    EXPECT_EQ(s(cDireccion), "Plaza 3");
}

// A box its column cannot take, or a counter set at or below a number already issued, is refused
// with a notice naming it before anything is written: the dialog stays open and every store
// (TicketBAI, the configuration row, the split article, the terminal's switch) stays as it was.
TEST_P(FrmPara2, ARefusedBoxLeavesEveryStoreAsItWas)
{
    // Numbers issued: ticket 57 still in Tira, albaran 80 moved to TiraZ by a Z, ticket 60 of
    // another department (the one configuration counter numbers them all).
    sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraZ;"
                       "INSERT INTO Tira (Departamento, N_Tiquet, Albaran, Edo) VALUES "
                       "(1, 57, 0, 'Cobrado');"
                       "INSERT INTO TiraZ (Departamento, N_Tiquet, Albaran) VALUES (1, 0, 80), "
                       "(2, 60, 0);"
                       "UPDATE Configuracion SET Tiquet = 61, Albaran = 81"));
    struct Caso
    {
        const char *control, *tecleado, *aviso;
    } casos[] = {
        { "txtEuro", "abc", "Cambio del Euro:" },
        { "txtEuro", "1,2,3", "Cambio del Euro:" },
        { "ArtDes", "1,5", "Articulo Desay." },
        { "txtlongHab", "tres", "Longitud Hab." },
        { "txtTicket", "5x", "Nº Ticket" },
        { "txtTicket", "60", "mayor que 60, el último tiquet ya emitido" },
        { "txtTicket", "12", "mayor que 60, el último tiquet ya emitido" },
        { "txtAlbaran", "80", "mayor que 80, el último albarán ya emitido" },
        { "TBAIHacienda", "Álava", "Hacienda Foral" },
        { "txtFamilia", "a", "Familia" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.control) + " " + c.tecleado);
        sql(QStringLiteral("UPDATE Configuracion SET Direccion = 'antes', FamiliaEscote = 9;"
                           "UPDATE TicketBai SET RAZON = 'antes';"
                           "DELETE FROM Parametros_KUZ WHERE Parametro = "
                           "'lActivadoConexionTicketBAI';"
                           "INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor) VALUES "
                           "('1', 'lActivadoConexionTicketBAI', '0')"));
        const QString razonAntes = cTBAIRazon;
        frmPara2 *w = abre();
        pon(w, "txtDirección", QStringLiteral("después"));
        pon(w, "TBAIRazon", QStringLiteral("después"));
        pon(w, "cActivadoTBAI", QStringLiteral("1"));
        pon(w, c.control, QString::fromUtf8(c.tecleado));
        m_guion.vistos.clear();
        w->bAceptar->press();
        EXPECT_NE(w->result(), QDialog::Accepted);
        ASSERT_EQ(m_guion.vistos.size(), 1);
        EXPECT_TRUE(m_guion.vistos[0].startsWith(u"Error: ")) << s(m_guion.vistos[0]);
        EXPECT_TRUE(m_guion.vistos[0].contains(QString::fromUtf8(c.aviso))) << s(m_guion.vistos[0]);
        EXPECT_EQ(
            s(columna(QStringLiteral("Configuracion"), QStringLiteral("Direccion"))), "antes");
        EXPECT_EQ(
            s(columna(QStringLiteral("Configuracion"), QStringLiteral("FamiliaEscote"))), "9");
        EXPECT_EQ(s(columna(QStringLiteral("Configuracion"), QStringLiteral("Tiquet"))), "61");
        EXPECT_EQ(s(columna(QStringLiteral("Configuracion"), QStringLiteral("Albaran"))), "81");
        EXPECT_EQ(s(columna(QStringLiteral("TicketBai"), QStringLiteral("RAZON"))), "antes");
        EXPECT_EQ(
            s(parametro(QStringLiteral("1"), QStringLiteral("lActivadoConexionTicketBAI"))), "0");
        EXPECT_EQ(cTBAIRazon, razonAntes);
    }
    // Just above the highest number issued, the counters are taken.
    frmPara2 *w = abre();
    w->txtTicket->setText(QStringLiteral("61"));
    w->txtAlbaran->setText(QStringLiteral("90"));
    w->bAceptar->press();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(s(columna(QStringLiteral("Configuracion"), QStringLiteral("Albaran"))), "90");
}

// A statement that fails inside the writing transaction leaves nothing written, neither in the
// database nor in what the process holds.
TEST_P(FrmPara2, AFailedWriteLeavesNothingWritten)
{
    sql(QStringLiteral("UPDATE Configuracion SET Direccion = 'antes';"
                       "UPDATE TicketBai SET RAZON = 'antes';"
                       "DELETE FROM Parametros_KUZ WHERE Parametro = 'lActivadoConexionTicketBAI';"
                       "INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor) VALUES "
                       "('1', 'lActivadoConexionTicketBAI', '0')"));
    const QString direccionAntes = cDireccion, razonAntes = cTBAIRazon;
    const int tbaiAntes = Param.lActivadoConexionTicketBAI;
    rehusa("UPDATE", QStringLiteral("Configuracion"));
    frmPara2 *w = abre();
    pon(w, "txtDirección", QStringLiteral("después"));
    pon(w, "TBAIRazon", QStringLiteral("después"));
    pon(w, "cActivadoTBAI", QStringLiteral("1"));
    w->bAceptar->press();
    EXPECT_NE(w->result(), QDialog::Accepted);
    ASSERT_EQ(m_guion.vistos.size(), 1);
    EXPECT_TRUE(m_guion.vistos[0].contains(u"prueba de fallo")) << s(m_guion.vistos[0]);
    dejaDeRehusar();
    EXPECT_EQ(s(columna(QStringLiteral("TicketBai"), QStringLiteral("RAZON"))), "antes");
    EXPECT_EQ(s(columna(QStringLiteral("Configuracion"), QStringLiteral("Direccion"))), "antes");
    EXPECT_EQ(s(parametro(QStringLiteral("1"), QStringLiteral("lActivadoConexionTicketBAI"))), "0");
    EXPECT_EQ(cDireccion, direccionAntes);
    EXPECT_EQ(cTBAIRazon, razonAntes);
    EXPECT_EQ(Param.lActivadoConexionTicketBAI, tbaiAntes);
}

// Another terminal changes settings while the dialog is open: the hotel offline switch turns the
// hotel link off, and someone stores another address and signing server. Accepting keeps the
// other terminal's values in the settings left alone here; an edit of a setting the other
// terminal changed meanwhile refuses the whole save with the guard's notice, nothing written and
// the dialog open. Opened again, the dialog shows the stored values and its edits are saved.
TEST_P(FrmPara2, SettingsAnotherTerminalChangedMeanwhileKeepTheirValues)
{
    sql(QStringLiteral("UPDATE Configuracion SET ActivaConexionFrontSQL = 1, Direccion = 'antes', "
                       "NIF = 'A1';"
                       "UPDATE TicketBai SET SERVIDOR = 'tbai-1', RAZON = 'antes'"));
    frmPara2 *w = abre();
    auto otro = secondConnection();
    ASSERT_TRUE(otro);
    const auto cambiaOtro = [&](std::initializer_list<const char *> sentencias) {
        for (const char *sentencia : sentencias) {
            auto r = otro->exec(QString::fromLatin1(sentencia));
            ASSERT_TRUE(r.ok()) << s(r.error());
        }
    };
    cambiaOtro({ "UPDATE Configuracion SET ActivaConexionFrontSQL = 0",
        "UPDATE Configuracion SET Direccion = 'otra'",
        "UPDATE TicketBai SET SERVIDOR = 'tbai-2'" });
    pon(w, "txtDirección", QStringLiteral("mía"));
    pon(w, "txtNIF", QStringLiteral("B2"));
    pon(w, "TBAIRazon", QStringLiteral("después"));
    m_guion.vistos.clear();
    w->bAceptar->press();
    EXPECT_NE(w->result(), QDialog::Accepted);
    EXPECT_EQ(filas({ "SELECT ActivaConexionFrontSQL, Direccion, NIF FROM Configuracion",
                  "SELECT SERVIDOR, RAZON FROM TicketBai" }),
        QStringList({ "0|otra|A1", "tbai-2|antes" }));
    ASSERT_EQ(m_guion.vistos.size(), 1) << s(m_guion.vistos.join(u'\n'));
    EXPECT_EQ(s(m_guion.vistos[0]),
        "Ficha cambiada en otro terminal: Otro terminal ha cambiado «Dirección» mientras se "
        "editaba: no se ha guardado nada. Cancele y vuelva a modificar la ficha.");
    EXPECT_EQ(s(texto(w, "txtDirección")), "mía") << "what was typed stays";

    w = abre();
    EXPECT_EQ(s(texto(w, "txtDirección")), "otra");
    cambiaOtro({ "UPDATE TicketBai SET SERVIDOR = 'tbai-3'" });
    pon(w, "txtNIF", QStringLiteral("B2"));
    pon(w, "TBAIRazon", QStringLiteral("después"));
    m_guion.vistos.clear();
    w->bAceptar->press();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_TRUE(m_guion.vistos.isEmpty()) << s(m_guion.vistos.join(u'\n'));
    EXPECT_EQ(filas({ "SELECT ActivaConexionFrontSQL, Direccion, NIF FROM Configuracion",
                  "SELECT SERVIDOR, RAZON FROM TicketBai" }),
        QStringList({ "0|otra|B2", "tbai-3|después" }));
    // The process and the boxes hold what is stored.
    EXPECT_EQ(s(cDireccion), "otra");
    EXPECT_EQ(s(cTBAIServidor), "tbai-3");
    EXPECT_EQ(s(texto(w, "TBAIServer")), "tbai-3");
}

// A terminal killed in the middle of an Aceptar leaves every store whole: the next start reads
// them as they were. The child writes TicketBAI and the terminal's switch, then stops before the
// configuration row is written: on SQLite held by a trigger of its own connection, on PostgreSQL
// by this terminal's lock on the row; then it is killed.
TEST_P(FrmPara2, AKilledAcceptLeavesEveryStoreWhole)
{
    sql(QStringLiteral("UPDATE Configuracion SET Direccion = 'antes';"
                       "UPDATE TicketBai SET RAZON = 'antes';"
                       "DELETE FROM Parametros_KUZ WHERE Parametro = 'lActivadoConexionTicketBAI';"
                       "INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor) VALUES "
                       "('1', 'lActivadoConexionTicketBAI', '0')"));
    std::unique_ptr<Db> bloqueo;
    std::optional<Transaction> retiene;
    if (isPostgres()) {
        bloqueo = secondConnection();
        ASSERT_TRUE(bloqueo);
        retiene.emplace(*bloqueo);
        ASSERT_TRUE(bloqueo->query(QStringLiteral("SELECT ID FROM Configuracion FOR UPDATE")).ok());
    }
    ConnectionSettings ajustes = database().settings();
    ajustes.lockTimeoutMs = 60000;
    test::VariablesHijo v { { QByteArray("KUZ_PARA2_HIJO"), QByteArray("1") } };
    v << test::variablesConexion(ajustes);
    {
        test::ProcesoHijo hijo({ QStringLiteral("--gtest_filter=FrmPara2KillHijo.Entrada"),
                                   QStringLiteral("--gtest_brief=1") },
            v);
        ASSERT_TRUE(hijo.iniciado());
        ASSERT_EQ(hijo.esperaAviso(30000), 'r');
        if (isPostgres()) {
            const auto pid = bloqueo->scalar(QStringLiteral("SELECT pg_backend_pid()"));
            ASSERT_TRUE(pid.ok());
            bool espera = false;
            for (int i = 0; i < 300 && !espera; ++i) {
                auto n = db().scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity "
                                                    "WHERE ? = ANY(pg_blocking_pids(pid))"),
                    { *pid });
                ASSERT_TRUE(n.ok()) << s(n.error());
                espera = n->toInt() > 0;
                if (!espera)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            ASSERT_TRUE(espera);
        } else {
            ASSERT_EQ(hijo.esperaAviso(30000), 'k');
        }
        hijo.mata();
    }
    if (retiene)
        retiene->rollback();
    EXPECT_EQ(s(columna(QStringLiteral("TicketBai"), QStringLiteral("RAZON"))), "antes");
    EXPECT_EQ(s(columna(QStringLiteral("Configuracion"), QStringLiteral("Direccion"))), "antes");
    EXPECT_EQ(s(parametro(QStringLiteral("1"), QStringLiteral("lActivadoConexionTicketBAI"))), "0");
}

// The single-counter numbers: another terminal takes three numbers while the dialog is open;
// accepting without touching the box keeps them, and an edit over a number that moved is
// refused with the guard's notice, nothing written; an edit over the number shown is written.
TEST_P(FrmPara2, CountersMovedByAnotherTerminalAreNeverRewound)
{
    sql(QStringLiteral("UPDATE Configuracion SET Tiquet = 500, Albaran = 70"));
    auto otro = secondConnection();
    ASSERT_TRUE(otro);
    const auto tomaNumero = [&] {
        auto r = otro->exec(QStringLiteral("UPDATE Configuracion SET Tiquet = Tiquet + 1, "
                                           "Albaran = Albaran + 1"));
        ASSERT_TRUE(r.ok()) << s(r.error());
    };
    frmPara2 *w = abre();
    EXPECT_EQ(s(w->txtTicket->text()), "500");
    for (int i = 0; i < 3; ++i)
        tomaNumero();
    w->bAceptar->press();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(s(columna(QStringLiteral("Configuracion"), QStringLiteral("Tiquet"))), "503");
    EXPECT_EQ(s(columna(QStringLiteral("Configuracion"), QStringLiteral("Albaran"))), "73");

    w = abre();
    tomaNumero();
    w->txtTicket->setText(QStringLiteral("600"));
    m_guion.vistos.clear();
    w->bAceptar->press();
    EXPECT_EQ(s(columna(QStringLiteral("Configuracion"), QStringLiteral("Tiquet"))), "504");
    ASSERT_EQ(m_guion.vistos.size(), 1);
    EXPECT_TRUE(m_guion.vistos[0].startsWith(
        u"Ficha cambiada en otro terminal: Otro terminal ha cambiado «Nº Ticket»"))
        << s(m_guion.vistos[0]);

    w = abre();
    w->txtTicket->setText(QStringLiteral("600"));
    w->txtAlbaran->setText(QString());
    w->bAceptar->press();
    EXPECT_EQ(s(columna(QStringLiteral("Configuracion"), QStringLiteral("Tiquet"))), "600");
    EXPECT_EQ(s(columna(QStringLiteral("Configuracion"), QStringLiteral("Albaran"))), "74");
}

// Which control opens which editor on which box: a key, the box itself, its caption.
TEST_P(FrmPara2, EachKeyBoxAndCaptionOpensItsEditorOnItsBox)
{
    QTemporaryDir carpeta;
    const QString fichero = carpeta.filePath(QStringLiteral("front.dbf"));
    QFile(fichero).open(QIODevice::WriteOnly);
    struct Caso
    {
        const char *disparador, *destino, *editor; // "N", "A" or a file chooser's title
    } casos[] = {
        { "bNIF", "txtNIF", "A" },
        { "txtNIF", "txtNIF", "A" },
        { "Label7", "txtNIF", "A" },
        { "Label6", "txtDirección", "A" },
        { "bPara", "txtFrontPara", "Parámetros del Front Office" },
        { "Label1", "txtFrontInput", "Consultas al Front Office" },
        { "txtFrontOutput", "txtFrontOutput", "Actualización del Front Office" },
        { "Label5", "cCajón", "A" },
        { "Command2", "cSecSal", "A" },
        { "Label3", "txtEuro", "N" },
        { "Command5", "FamDes", "N" },
        { "blin6", "txtlinTicket(5)", "A" },
        { "txtlinTicket(5)", "txtlinTicket(5)", "A" },
        { "txtFamiliaMensaje", "txtFamiliaMensaje", "N" },
        { "txtArticulo", "txtArticulo", "N" },
        { "Label16", "SaludoTicket(2)", "A" },
        { "Label17", "SaludoTicket(4)", "A" },
        { "Command15", "txtDonativo", "A" },
        { "txtnLineasBlanco", "txtnLineasBlanco", "N" },
        { "txtTarifa8", "txtTarifa8", "A" },
        { "bFinCarac", "txtFinCarac", "A" },
        { "Command16", "txtArticulosDatisa", "Selecciona el fichero de Articulos" },
        { "Command23", "txtRutaGuardadoCashlogy", "A" },
        { "nPorcen", "nPorcen", "N" },
        { "btnexcel", "cRutaExcel", "Consultas ficheros productos" },
    };
    frmPara2 *w = abre();
    for (const Caso &c : casos) {
        pon(w, c.destino, QStringLiteral("antes"));
        m_guion = {};
        m_guion.tecleos = QStringList { QStringLiteral("77") };
        m_guion.fichero = fichero;
        toca(w, control(w, c.disparador));
        const QString editor = QString::fromUtf8(c.editor);
        if (editor == u"N") {
            EXPECT_EQ(s(m_guion.vistos.join(u',')), "frmNum") << c.disparador;
            EXPECT_EQ(s(texto(w, c.destino)), "77") << c.disparador;
        } else if (editor == u"A") {
            EXPECT_EQ(s(m_guion.vistos.join(u',')), "frmTeclado:antes") << c.disparador;
            EXPECT_EQ(s(texto(w, c.destino)), "77") << c.disparador;
        } else {
            EXPECT_EQ(m_guion.tituloFichero, editor) << c.disparador;
            EXPECT_EQ(s(texto(w, c.destino)), s(fichero)) << c.disparador;
        }
    }
    // The chooser offers the name chosen last; a cancel keeps the box and says nothing.
    m_guion = {};
    toca(w, control(w, "bOutput"));
    EXPECT_EQ(s(m_guion.ofrecido), s(fichero));
    EXPECT_EQ(s(texto(w, "txtFrontOutput")), s(fichero));
    EXPECT_TRUE(m_guion.vistos.isEmpty());
    // A caption without an editor and a box without one open nothing.
    m_guion = {};
    toca(w, control(w, "txtTicket"));
    toca(w, control(w, "Command14"));
    EXPECT_TRUE(m_guion.vistos.isEmpty()) << s(m_guion.vistos.join(u','));
}

// A text longer than its column, from the keyboard: told with the field and both lengths, and
// the box keeps what it held; what fits goes in whole.
TEST_P(FrmPara2, AKeyboardTextLongerThanItsColumnIsToldAndLeftOut)
{
    frmPara2 *w = abre();
    const QString largo = QStringLiteral("Donativo ").repeated(30).left(256);
    pon(w, "txtDonativo", QStringLiteral("antes"));
    m_guion = {};
    m_guion.tecleos = QStringList { largo, largo.left(255) };
    toca(w, control(w, "Command15"));
    EXPECT_EQ(m_guion.vistos,
        QStringList({ QStringLiteral("frmTeclado:antes"),
            QStringLiteral("Texto demasiado largo: «TextoDonativo» admite 255 caracteres y el "
                           "texto tiene 256: no se ha cambiado.") }));
    EXPECT_EQ(s(texto(w, "txtDonativo")), "antes");
    m_guion.vistos.clear();
    toca(w, control(w, "Command15"));
    EXPECT_EQ(m_guion.vistos, QStringList { QStringLiteral("frmTeclado:antes") });
    EXPECT_EQ(texto(w, "txtDonativo"), largo.left(255));
}

// The inline actions: the six header lines cleared after the question, the euro rate
// reformatted, the front-office files locked by the SQL link, the copy panel shown and hidden.
TEST_P(FrmPara2, InlineActionsOfTheTabs)
{
    sql(QStringLiteral("UPDATE Configuracion SET ActivaConexionFrontSQL = 1"));
    frmPara2 *w = abre();
    for (int i = 0; i < 6; ++i)
        w->txtlinTicket(i)->setText(QStringLiteral("L%1").arg(i));
    m_guion.respuestas = { false, true };
    toca(w, w->bEliminar);
    EXPECT_EQ(s(w->txtlinTicket(5)->text()), "L5");
    toca(w, w->bEliminar);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(w->txtlinTicket(i)->text().isEmpty()) << i;
    EXPECT_EQ(s(m_guion.vistos.join(u'|')),
        "Eliminar Registro: ¿Desea eliminar todas las líneas?|Eliminar Registro: ¿Desea eliminar "
        "todas las líneas?");

    for (auto [tecleado, queda] : { std::pair { "1,5", "1,500" }, std::pair { "", "" },
             std::pair { "abc", "abc" }, std::pair { "2,6667", "2,667" } }) {
        w->txtEuro->setText(QString::fromUtf8(tecleado));
        QFocusEvent salida(QEvent::FocusOut);
        QCoreApplication::sendEvent(w->txtEuro, &salida);
        EXPECT_EQ(s(w->txtEuro->text()), queda) << tecleado;
    }

    EXPECT_FALSE(w->Frame2->isEnabled());
    m_guion = {};
    m_guion.fichero = QStringLiteral("/tmp/x.dbf");
    toca(w, control(w, "bPara"));
    EXPECT_TRUE(m_guion.tituloFichero.isEmpty());
    w->cActivoFrontSQL->setChecked(false);
    EXPECT_TRUE(w->Frame2->isEnabled());

    EXPECT_FALSE(w->fIni->isVisibleTo(w));
    toca(w, w->Command25);
    EXPECT_TRUE(w->fIni->isVisibleTo(w));
    toca(w, w->Command25);
    EXPECT_FALSE(w->fIni->isVisibleTo(w));
}

// The lock image: a picture goes to the main menu's logo at once; a file that is no picture is
// told as an error, the box keeping its path and the logo left alone.
TEST_P(FrmPara2, TheLockImagePreviewsOnTheMainMenu)
{
    QStringList mostrados;
    maintenance::enlacesMantenimiento().muestraLogoMenu
        = [&](const QString &ruta) { mostrados << ruta; };
    QTemporaryDir carpeta;
    const QString imagen = carpeta.filePath(QStringLiteral("logo.bmp"));
    QImage(8, 8, QImage::Format_RGB32).save(imagen, "BMP");
    const QString roto = carpeta.filePath(QStringLiteral("roto.jpg"));
    QFile f(roto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no es una imagen");
    f.close();
    frmPara2 *w = abre();
    m_guion.fichero = roto;
    toca(w, control(w, "bImagenRuta"));
    EXPECT_EQ(m_guion.tituloFichero, u"Seleccione Ruta Imagen");
    EXPECT_EQ(s(w->txtImagenBloq->text()), s(roto));
    ASSERT_EQ(m_guion.vistos.size(), 1);
    EXPECT_TRUE(m_guion.vistos[0].startsWith(u"Error: 481")) << s(m_guion.vistos[0]);
    EXPECT_TRUE(mostrados.isEmpty());
    m_guion = {};
    m_guion.fichero = imagen;
    toca(w, w->txtImagenBloq);
    EXPECT_EQ(s(mostrados.join(u',')), s(imagen));
    EXPECT_TRUE(m_guion.vistos.isEmpty());
}

// The department choice and the panel generation: every department while it reads "Todos",
// the department chosen otherwise; a click on the code goes back to every department.
TEST_P(FrmPara2, ThePanelGenerationTakesTheDepartmentChoice)
{
    std::vector<std::optional<int>> pedidos;
    // The start-up's hook comes back afterwards; first the dialog is seen without one.
    auto &hook = maintenance::enlacesMantenimiento().generaPaneles;
    const auto instalado = std::exchange(hook, nullptr);
    const auto repone = qScopeGuard([&] { hook = instalado; });
    frmPara2 *w = abre();
    m_guion = {};
    toca(w, w->bGeneraTodo);
    ASSERT_EQ(m_guion.vistos.size(), 1);
    EXPECT_TRUE(m_guion.vistos[0].contains(u"no disponible")) << s(m_guion.vistos[0]);

    maintenance::enlacesMantenimiento().generaPaneles
        = [&](std::optional<int> d) { pedidos.push_back(d); };
    toca(w, w->bGeneraTodo);
    w->cCodDpto->setCaption(QStringLiteral("2"));
    w->cDpto->setCaption(QStringLiteral("Bar"));
    toca(w, w->bGeneraTodo);
    toca(w, w->cCodDpto);
    EXPECT_EQ(s(w->cDpto->caption()), "Todos");
    EXPECT_TRUE(w->cCodDpto->caption().isEmpty());
    toca(w, w->bGeneraTodo);
    ASSERT_EQ(pedidos.size(), 3u);
    EXPECT_EQ(pedidos[0], std::nullopt);
    EXPECT_EQ(pedidos[1], std::optional<int>(2));
    EXPECT_EQ(pedidos[2], std::nullopt);
}

// The signing-service test to the service of the stored row: exactly "LIST", the reply's third
// field in a plain box; with nothing listening, the connection notice and no reply box.
TEST_P(FrmPara2, TheSigningServiceTestTellsNoAnswerFromAReply)
{
    auto firmante = std::make_unique<test::FirmanteTBAIFalso>();
    sql(QStringLiteral("UPDATE TicketBai SET SERVIDOR = '127.0.0.1', PUERTO = '%1'")
            .arg(firmante->puerto()));
    // What the boxes hold unsaved is not what the test reaches.
    frmPara2 *w = abre();
    pon(w, "TBAIPuerto", QStringLiteral("1"));
    toca(w, w->Command29);
    ASSERT_EQ(firmante->peticiones.size(), 1u);
    EXPECT_EQ(s(firmante->peticiones[0].comando), "LIST");
    EXPECT_EQ(s(m_guion.vistos.join(u'|')), ": Certificado 1: PRUEBAS");

    firmante.reset();
    m_guion = {};
    toca(w, w->Command29);
    EXPECT_EQ(
        s(m_guion.vistos.join(u'|')), "Error comunicación: No hay conexión con Servicio TICKETBAI");
}

// The configuration file in the editor, the on-screen keyboard of [Programas] TecladoVirtual
// (a notice while unset), remote support over its secure address and then the keyboard.
TEST_P(FrmPara2, ServiceKeysStartTheirPrograms)
{
    test::ProgramasFalsos programas({ "xdg-open", "teclado-falso" });
    QTemporaryDir carpeta;
    const QString anterior = cRutaPrograma;
    cRutaPrograma = carpeta.path() + u'/';
    QFile ini(carpeta.filePath(QStringLiteral("Orbanza.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Orbanza]\r\nIDKUZ=1\r\n");
    ini.close();
    frmPara2 *w = abre();
    toca(w, w->Command8);
    EXPECT_EQ(s(programas.argumentos(QStringLiteral("xdg-open")).join(u' ')),
        s(carpeta.filePath(QStringLiteral("Orbanza.INI"))));
    toca(w, w->Command9);
    EXPECT_EQ(s(m_guion.vistos.join(u'|')),
        "Teclado Virtual: No hay teclado virtual definido ([Programas] TecladoVirtual)");

    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("[Programas]\r\nTecladoVirtual=teclado-falso\r\n");
    ini.close();
    QFile::remove(programas.registro(QStringLiteral("xdg-open")));
    Param.lURLdescargaTeamviewer = QStringLiteral("https://soporte.example/tv");
    m_guion = {};
    toca(w, w->Command12);
    EXPECT_EQ(s(programas.argumentos(QStringLiteral("xdg-open")).join(u' ')),
        "https://soporte.example/tv");
    programas.argumentos(QStringLiteral("teclado-falso"));
    EXPECT_TRUE(QFile::exists(programas.registro(QStringLiteral("teclado-falso"))));
    // Over plain HTTP nothing is fetched; the keyboard still starts.
    QFile::remove(programas.registro(QStringLiteral("xdg-open")));
    QFile::remove(programas.registro(QStringLiteral("teclado-falso")));
    Param.lURLdescargaTeamviewer = QStringLiteral("http://soporte.example/soporte/tv.exe");
    toca(w, w->Command12);
    programas.argumentos(QStringLiteral("teclado-falso"));
    EXPECT_TRUE(QFile::exists(programas.registro(QStringLiteral("teclado-falso"))));
    EXPECT_FALSE(QFile::exists(programas.registro(QStringLiteral("xdg-open"))));
    EXPECT_TRUE(m_guion.vistos.isEmpty()) << s(m_guion.vistos.join(u'|'));
    cRutaPrograma = anterior;
}

// The terminal-parameter editor, by name: not available until it is installed; either way the
// terminal's parameters are read again when it closes.
TEST_P(FrmPara2, TheParameterEditorReloadsTheTerminalsParameters)
{
    sql(QStringLiteral("DELETE FROM Parametros_KUZ WHERE IDKuz = '1' AND Parametro = 'lTest';"
                       "INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor) VALUES "
                       "('1', 'lTest', '7')"));
    Param.lTest = QStringLiteral("0");
    frmPara2 *w = abre();
    // The terminal's parameter rows open by name, as the start-up registers them; whatever they
    // did, the parameters are read again afterwards.
    dialogs::RegistraDialogo(
        QStringLiteral("frmIni"), [] { return std::make_unique<maintenance::frmIni>(); });
    toca(w, w->Command18);
    EXPECT_EQ(s(m_guion.vistos.join(u'|')), "frmIni");
    EXPECT_EQ(s(Param.lTest), "7");

    dialogs::RegistraDialogo(QStringLiteral("frmIni"), [this] {
        auto f = std::make_unique<Form>(QStringLiteral("frmIni"));
        sql(QStringLiteral("UPDATE Parametros_KUZ SET Valor = '8' WHERE IDKuz = '1' AND "
                           "Parametro = 'lTest'"));
        return f;
    });
    m_guion = {};
    toca(w, w->Command18);
    EXPECT_EQ(s(m_guion.vistos.join(u'|')), "frmIni");
    EXPECT_EQ(s(Param.lTest), "8");
}

// The command keys hand their boxes to the maintenance commands, one click each: the increase
// takes the department choice and the percentage, the tariff copy its two codes (each naming
// its department as it is set), the parameter-set copy and delete the list and the new
// identifier, which the list then shows; the workbook and devices keys end with a notice.
TEST_P(FrmPara2, CommandKeysReachTheirCommands)
{
    frmPara2 *w = abre();
    w->cCodDpto->setCaption(QStringLiteral("1"));
    w->nPorcen->setText(QStringLiteral("0"));
    toca(w, w->Command13);
    EXPECT_EQ(s(m_guion.vistos.join(u'|')), "Fin: Actualización Terminada!.");

    const QString nombre = columna(
        QStringLiteral("Departamentos WHERE IdDepartamento = 1"), QStringLiteral("Descripcion"));
    w->cCodDpto1->setCaption(QStringLiteral("1"));
    w->cCodDpto2->setCaption(QStringLiteral("999"));
    EXPECT_EQ(s(w->cNomDpto->caption()), s(nombre));
    EXPECT_EQ(s(w->cNomDpto2->caption()), "No existen Departamentos");
    m_guion = {};
    toca(w, w->Command20);
    EXPECT_FALSE(m_guion.vistos.isEmpty());

    toca(w, w->Command25);
    w->CmbIDKUZ->setEditText(QStringLiteral("1"));
    w->txtIDKUZnuevo->setText(QStringLiteral("9"));
    m_guion = {};
    toca(w, w->Command31);
    EXPECT_EQ(s(m_guion.vistos.value(1)), ": Copia realizada con éxito");
    EXPECT_FALSE(w->fIni->isVisibleTo(w));
    EXPECT_GE(w->CmbIDKUZ->findText(QStringLiteral("9")), 0);
    toca(w, w->Command25);
    w->CmbIDKUZ->setEditText(QStringLiteral("9"));
    m_guion = {};
    toca(w, w->Command30);
    EXPECT_EQ(s(m_guion.vistos.join(u'|')), ": IDKUZ Borrado con éxito");
    EXPECT_LT(w->CmbIDKUZ->findText(QStringLiteral("9")), 0);
    EXPECT_TRUE(w->fIni->isVisibleTo(w));

    for (TouchButton *b : { w->btnActuExcel, w->btnImportar }) {
        m_guion = {};
        toca(w, b);
        EXPECT_FALSE(m_guion.vistos.isEmpty()) << s(b->objectName());
    }
}

// Every tab as a terminal shows it, at both screen sizes.
TEST_P(FrmPara2, EveryTabOnScreen)
{
    frmPara2 *w = abre();
    w->fIni->show();
    for (int i = 0; i < w->SSTab1->count(); ++i) {
        w->SSTab1->setCurrentIndex(i);
        const QString nombre = QStringLiteral("frmPara2-pestana%1").arg(i, 2, 10, QLatin1Char('0'));
        EXPECT_TRUE(test::guardaEnPantalla(*w, nombre));
        EXPECT_TRUE(
            test::guardaEnPantalla(*w, nombre + QStringLiteral("-1920"), QSize(1920, 1080)));
    }
}

KUZ_INSTANTIATE_DB_TEST(FrmPara2);

void pausaHijo(sqlite3_context *, int, sqlite3_value **)
{
    test::avisaPadre('k');
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

// The child of the kill above: accepts the dialog with a new business name, a new address and
// the switch on.
TEST(FrmPara2KillHijo, Entrada)
{
    if (qEnvironmentVariableIsEmpty("KUZ_PARA2_HIJO"))
        return;
    Modal::script([](QDialog &d) { d.accept(); });
    cIDKuz = QStringLiteral("1");
    Param.lActivaCajonCashlogy = 0;
    Param.lActivaModoOffline = 0;
    ASSERT_TRUE(ConexionBD().open(test::conexionDelPadre()).ok());
    if (ConexionBD().engine() == Engine::SQLite) {
        // Stops inside the configuration row's write, its transaction open.
        const QVariant h = ConexionBD().handle().driver()->handle();
        ASSERT_EQ(qstrcmp(h.typeName(), "sqlite3*"), 0);
        sqlite3 *c = *static_cast<sqlite3 *const *>(h.constData());
        ASSERT_EQ(sqlite3_create_function_v2(c, "pausa_hijo", 0, SQLITE_UTF8, nullptr, pausaHijo,
                      nullptr, nullptr, nullptr),
            SQLITE_OK);
        ASSERT_TRUE(ConexionBD()
                        .exec(QStringLiteral("CREATE TEMP TRIGGER pausa_hijo AFTER UPDATE ON "
                                             "Configuracion BEGIN SELECT pausa_hijo(); END"))
                        .ok());
    }
    frmPara2 *w = Forms::get<frmPara2>();
    w->show();
    w->findChild<QLineEdit *>(QStringLiteral("txtDirección"))->setText(QStringLiteral("después"));
    w->findChild<QLineEdit *>(QStringLiteral("TBAIRazon"))->setText(QStringLiteral("después"));
    w->cActivadoTBAI->setChecked(true);
    test::avisaPadre('r');
    w->bAceptar->press();
    // Never reached before the kill.
    test::avisaPadre('f');
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

} // namespace frm_para2_tests
