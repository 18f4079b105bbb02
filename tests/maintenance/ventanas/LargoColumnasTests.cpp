// Every text box of the maintenance and back-office windows that writes a column holds no more
// than that column's length on the database at hand, and a box over a column without a length
// keeps what it is given: nothing longer is stored whole by one engine and refused by the other.
#include "maintenance/frmArti.h"
#include "maintenance/frmCPre.h"
#include "maintenance/frmCateg.h"
#include "maintenance/frmFamilia.h"
#include "maintenance/frmIni.h"
#include "maintenance/frmManD.h"
#include "maintenance/frmOfertas.h"
#include "maintenance/frmPagos.h"
#include "maintenance/frmPara2.h"
#include "maintenance/frmPerso.h"
#include "maintenance/frmProd.h"
#include "maintenance/frmUsuario.h"
#include "maintenance/frmVeriConf.h"
#include "maintenance/frmVerifactu.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/Dialogos.h"
#include "maintenance/ventanas/VentanasDemo.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace largo_columnas_tests {

using namespace kuz;
using namespace kuz::maintenance;
using platform::Forms;
using platform::Modal;

// Fixture for the test below. It adds to the base fixture a place for the dialog messages raised
// while windows are built and filled, so that the test can insist at its end that there were none.
class LargoColumnas : public test::VentanasDemo
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because the dialog helper should only be put in place once
        // the base is known to be usable.
        VentanasDemo::SetUp();
        // A skip or a fatal failure inside the base SetUp only returns from that function, not
        // from this one, so the outcome has to be asked for here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        test::respondeDialogos(avisos, respuestas);
    }

    // Held by the fixture rather than as a local of SetUp because the test body reads it after
    // SetUp has returned.
    QStringList avisos;
    // Stays empty in this file: no answers are queued, as no window here is expected to ask
    // anything.
    QList<bool> respuestas;
};
KUZ_INSTANTIATE_DB_TEST(LargoColumnas);

// What the box keeps of `texto`, set as the code or the keyboard sets it.
int guardaDe(QWidget *caja, const QString &texto)
{
    // The casts try each kind of box in turn, since the caller only has a QWidget from a lookup by
    // name. A QLineEdit cuts the text to its maxLength in setText, so reading it back gives the
    // limit in force: with maxLength 50, a text of 2000 comes back as 50.
    if (auto *linea = qobject_cast<QLineEdit *>(caja)) {
        linea->setText(texto);
        return int(linea->text().size());
    }
    // Only an editable combo has a line edit that can cut the text. A fixed list is no place to
    // type, so it falls through to the failure at the end.
    if (auto *lista = qobject_cast<QComboBox *>(caja); lista && lista->isEditable()) {
        lista->setEditText(texto);
        return int(lista->currentText().size());
    }
    // QPlainTextEdit has no maxLength property of its own, so a shorter result here can only come
    // from what the window itself does when the text changes.
    if (auto *plano = qobject_cast<QPlainTextEdit *>(caja)) {
        plano->setPlainText(texto);
        return int(plano->toPlainText().size());
    }
    // ADD_FAILURE is used because the ASSERT macros and FAIL return without a value and would not
    // compile in a function that returns int.
    ADD_FAILURE() << "no es una caja de texto: " << caja->objectName().toStdString();
    // No text has a size of -1, so the caller's comparison cannot succeed by chance.
    return -1;
}

// Builds each window of the table in turn, overfills the listed boxes and compares what stays in
// them with the length the database reports. The expected lengths are read at run time and not
// written here, so the same table serves each database the suite is instantiated for. A new text
// box that writes a column needs its own row, as nothing here finds boxes by itself.
TEST_P(LargoColumnas, EachTextBoxHoldsItsColumnsLength)
{
    struct Caja
    {
        // The table goes with the box and not with the window, because one window can write
        // several: frmPara2 has rows for Configuracion, TicketBai and Parametros_KUZ.
        const char *caja, *tabla, *columna;
        bool sinLargo = false; // a TEXT column: the box takes any length
    };
    struct Ventana
    {
        const char *nombre;
        // A factory and not a finished window, so that filling the table builds nothing and each
        // window is created only when its turn comes.
        std::function<std::unique_ptr<QWidget>()> crea;
        std::vector<Caja> cajas;
    };
    // The type cannot be deduced from an argument, as there is none, hence the explicit
    // operator()<T>() in each row. The outer call returns a second lambda, and only calling that
    // one constructs the window.
    const auto crea = []<typename T>() { return [] { return std::unique_ptr<QWidget>(new T); }; };
    // Box names are object names matched to the letter, accents and parentheses included:
    // "SaludoTicket(1)" is one name, not an index. Renaming a widget means changing its row too.
    const Ventana ventanas[] = {
        { "frmCPre", crea.operator()<frmCPre>(),
            { { "cDescripción", "Productos", "Descripcion" } } },
        { "frmIni", crea.operator()<frmIni>(),
            { { "txtParametro", "Parametros_KUZ", "Parametro" },
                { "txtValor", "Parametros_KUZ", "Valor", true },
                { "txtInfo", "Parametros_KUZ", "INFORMACION", true } } },
        { "frmProd", crea.operator()<frmProd>(),
            { { "cDescripción", "Productos", "Descripcion" },
                { "txtIdioma1", "Productos", "DescripcioIngles" },
                { "txtIdioma2", "Productos", "DescripcioFrances" },
                { "txtIdioma3", "Productos", "DescripcioAleman" },
                { "txtCodigoBarras", "Productos", "CodigoBarras" },
                { "txtInfoProducto", "Productos", "InfoPlato", true } } },
        { "frmCateg", crea.operator()<frmCateg>(),
            { { "cDescripción", "Categorias", "Descripcion" } } },
        { "frmPara2", crea.operator()<frmPara2>(),
            { { "txtDirección", "Configuracion", "Direccion" },
                { "txtNIF", "Configuracion", "NIF" },
                { "txtFrontInput", "Configuracion", "cFrontInput" },
                { "txtFrontOutput", "Configuracion", "cFrontOutput" },
                { "txtFrontPara", "Configuracion", "cFrontPara" },
                { "SaludoTicket(1)", "Configuracion", "Idioma1" },
                { "SaludoTicket(2)", "Configuracion", "Idioma2" },
                { "SaludoTicket(3)", "Configuracion", "Idioma3" },
                { "SaludoTicket(4)", "Configuracion", "Idioma4" },
                { "cCajón", "Configuracion", "Cajon" }, { "cPuerto", "Configuracion", "PtoCajon" },
                { "cSecEnt", "Configuracion", "SecInput" },
                { "cPtoEnt", "Configuracion", "PtoInput" },
                { "cSecSal", "Configuracion", "SecOutput" },
                { "cPtoSal", "Configuracion", "PtoOutput" },
                { "txtNomHotel", "Configuracion", "NomHotel" },
                { "txtCompac", "Configuracion", "Compactada" },
                { "txtImagenBloq", "Configuracion", "ImagenBloqueo" },
                { "txtlinTicket(0)", "Configuracion", "LinDetalleTicket0", true },
                { "txtlinTicket(1)", "Configuracion", "LinDetalleTicket1", true },
                { "txtlinTicket(2)", "Configuracion", "LinDetalleTicket2", true },
                { "txtlinTicket(3)", "Configuracion", "LinDetalleTicket3", true },
                { "txtlinTicket(4)", "Configuracion", "LinDetalleTicket4", true },
                { "txtlinTicket(5)", "Configuracion", "LinDetalleTicket5", true },
                { "txtTarifa0", "Configuracion", "TextoTarifa0" },
                { "txtTarifa1", "Configuracion", "TextoTarifa1" },
                { "txtTarifa2", "Configuracion", "TextoTarifa2" },
                { "txtTarifa3", "Configuracion", "TextoTarifa3" },
                { "txtTarifa4", "Configuracion", "TextoTarifa4" },
                { "txtTarifa5", "Configuracion", "TextoTarifa5" },
                { "txtTarifa6", "Configuracion", "TextoTarifa6" },
                { "txtTarifa7", "Configuracion", "TextoTarifa7" },
                { "txtTarifa8", "Configuracion", "TextoTarifa8" },
                { "txtIniCarac", "Configuracion", "ChrInicioCadena" },
                { "txtFinCarac", "Configuracion", "ChrFinCadena" },
                { "txtArticulosDatisa", "Configuracion", "RutaFicheroDatisa" },
                { "txtDonativo", "Configuracion", "TextoDonativo" },
                { "txtFamiliaMensaje", "Configuracion", "FamiliaMensaje" },
                { "txtProductoMensaje", "Configuracion", "ArticuloMensaje" },
                { "txtRutaPeticionCashlogy", "Configuracion", "RutaPeticionCashlogy" },
                { "txtRutaRespuestaCashlogy", "Configuracion", "RutaRespuestaCashlogy" },
                { "txtRutaGuardadoCashlogy", "Configuracion", "RutaGuardadoCashlogy" },
                { "TBAIServer", "TicketBai", "SERVIDOR" }, { "TBAIPuerto", "TicketBai", "PUERTO" },
                { "TBAIRazon", "TicketBai", "RAZON" }, { "TBAINif", "TicketBai", "NIF" },
                { "TBAINombreSoftware", "TicketBai", "NOMBRE_SOFTWARE" },
                { "TBAINifSoftware", "TicketBai", "NIF_SOFTWARE" },
                { "TBAIVersion", "TicketBai", "VERSION_SOFTWARE" },
                { "TBAINumSerie", "TicketBai", "NUMERO_SERIE" },
                { "TBAILicencia", "TicketBai", "LICENCIA_TBAI" },
                { "TBAIIndiceCert", "TicketBai", "INDEX_CERTIFICADO" },
                { "txtIDKUZnuevo", "Parametros_KUZ", "IDKuz" } } },
        { "frmVeriConf", crea.operator()<frmVeriConf>(),
            { { "txtProjectHash", "VerifactuInit", "ProjectHash" },
                { "txtPropertyHash", "VerifactuInit", "PropertyHash" },
                { "txtCompany", "VerifactuInit", "CompanyName" },
                { "txtPropertyName", "VerifactuInit", "PropertyName" },
                { "txtPropertyCif", "VerifactuInit", "PropertyCIF" },
                { "txtCertificado", "VerifactuInit", "PropertyCertificate" } } },
        { "frmVerifactu", crea.operator()<frmVerifactu>(),
            { { "txtCompany", "VerifactuInit", "CompanyName" },
                { "txtNombre", "VerifactuInit", "PropertyName" },
                { "txtCIF", "VerifactuInit", "PropertyCIF" },
                { "txtCertificado", "VerifactuInit", "PropertyCertificate" } } },
        { "frmPagos", crea.operator()<frmPagos>(),
            { { "cDescripción", "Formas_Pago", "Descripcion" },
                { "cCódigoFront", "Formas_Pago", "Codigo_Front" },
                { "txtFrontInput2", "Formas_Pago", "cRutaInput" },
                { "txtFrontOutput2", "Formas_Pago", "cRutaOutput" },
                { "txtFrontPara2", "Formas_Pago", "cRutaPara" },
                { "txtCodHotel", "Formas_Pago", "CodHotelDesvioPMS" },
                { "txtCodPagoCloud", "Formas_Pago", "CODIGO_PMS_CLOUD" },
                { "txtNomPagoCloud", "Formas_Pago", "nom_pms_cloud" },
                { "txtIdConcepto", "Formas_Pago", "IdCodConcepto" } } },
        { "frmManD", crea.operator()<frmManD>(),
            { { "cDescripción", "Departamentos", "Descripcion" },
                { "cCódigoFrontM", "Departamentos", "Codigo_FrontM" },
                { "cCódigoFrontT", "Departamentos", "Codigo_FrontT" },
                { "cCódigoFrontN", "Departamentos", "Codigo_FrontN" },
                { "cCódigoFrontTips", "Departamentos", "Codigo_FrontTips" },
                { "cSerieFS", "Departamentos", "SerieFS" },
                { "cSerieFR", "Departamentos", "SerieFR" },
                { "cMoneda", "Departamentos", "Moneda" },
                { "cMonedaDestino", "Departamentos", "MonedaDestino" },
                { "txtLogoInicio", "Departamentos", "RutaLogo" } } },
        { "frmOfertas", crea.operator()<frmOfertas>(),
            { { "cDescripción", "TiposOfertas", "DESCRIPCION" },
                { "ListOferta", "TiposOfertas", "TEXTO_OFERTA" } } },
        { "frmPerso", crea.operator()<frmPerso>(), { { "cDescripción", "Personal", "Nombre" } } },
        { "frmUsuario", crea.operator()<frmUsuario>(),
            { { "cDescripción", "Usuarios", "Nombre" } } },
        { "frmFamilia", crea.operator()<frmFamilia>(),
            { { "cDescripción", "ALM_Familias", "Descripcion" } } },
        { "frmArti", crea.operator()<frmArti>(),
            { { "cDescripción", "ALM_ARTICULOS", "Descripcion" } } },
    };
    // It must be longer than any limited column in the table, or a correct box would keep all 2000
    // and miss its column's length. It must also stay below QLineEdit's default maxLength of
    // 32767, so that a box with no limit set shows up as holding 2000.
    const QString largo(2000, u'x');
    for (const Ventana &v : ventanas) {
        // The two traces add the window and the box to each failure message, which matters because
        // names such as "cDescripción" recur across windows.
        SCOPED_TRACE(v.nombre);
        // The window owns its boxes and is destroyed at the end of each turn, so text put in one
        // window does not reach the next.
        const std::unique_ptr<QWidget> w = v.crea();
        for (const Caja &c : v.cajas) {
            SCOPED_TRACE(c.caja);
            const auto largos = db().textLengths(QString::fromUtf8(c.tabla));
            // Without the lengths nothing can be compared, so this ends the whole test, unlike the
            // mismatch below, which only passes over one box.
            ASSERT_TRUE(largos.ok()) << largos.error().toStdString();
            // The lookup uses the lower-case name, so "NOMBRE_SOFTWARE" is sought as
            // "nombre_software". A name that is not among the keys gives 0, the same value that
            // stands for no length.
            const int columna = largos->value(QString::fromUtf8(c.columna).toLower(), 0);
            // A name that is no column of the table would pass unseen: each one is checked.
            auto *caja = w->findChild<QWidget *>(QString::fromUtf8(c.caja));
            // The row and the database must agree on whether there is a length. A length of 50 on
            // an ordinary row passes; 0 on an ordinary row, or 50 on a row marked sinLargo, is a
            // failure. The null check also guards the call to guardaDe, which uses the pointer.
            if ((columna == 0) != c.sinLargo || !caja) {
                ADD_FAILURE() << c.tabla << "." << c.columna << " largo " << columna
                              << (caja ? "" : ", sin caja");
                // Going on with the next box lets one run report all the rows that disagree.
                continue;
            }
            // Equality, not an upper bound: for a column of 50, a box that keeps 60 fails, and so
            // does one that keeps 40, since it would refuse text the column can hold. A sinLargo
            // box must give back all 2000.
            EXPECT_EQ(guardaDe(caja, largo), c.sinLargo ? int(largo.size()) : columna);
        }
    }
    // Checked after the last window is gone, so it covers building, filling and closing them all.
    // The joined text shows which messages appeared.
    EXPECT_EQ(avisos, QStringList()) << avisos.join(u'\n').toStdString();
}

} // namespace largo_columnas_tests
