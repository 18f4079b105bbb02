/*
 * Browses, creates, changes and deletes the offers of TiposOfertas in one modal window, with the
 * list on the left and the card on the right. The constructor builds the controls and then tells
 * m_ficha which of them belong to consultation and which to editing; onLoad reads the list
 * afterwards. Data1 is the shared state: its row moves run muestraFila, which copies the row to
 * the card unless an edit is open. An edit begins in bAlta_Click or bModificar_Click and ends in
 * bCancelar_Click or in a bAceptar_Click that succeeds, which then reads the list again.
 */
#include "maintenance/frmOfertas.h"

#include "common/Avisos.h"
#include "data/lookups/MantenimientoOfertas.h"
#include "maintenance/MarcosMantenimiento.h"
#include "maintenance/VentanaMantenimiento.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"

namespace kuz::maintenance {

using namespace platform;

namespace {

const QString kFalso = QStringLiteral("Falso");

// Gives back the label unplaced, so the caller sets its position; the percentage's label is also
// kept in a variable because rangoPorcentaje needs it.
Label *rotulo(QWidget *padre, const char *nombre, const QString &texto)
{
    auto *l = new Label(QLatin1String(nombre), padre);
    l->setCaption(texto);
    return l;
}

// A Null flag counts as clear and any nonzero number as set, so 1 and -1 both tick the box.
bool marcado(const QVariant &v)
{
    return !v.isNull() && v.toInt() != 0;
}

} // namespace

// The order matters: m_ficha's lists hold pointers to the controls, so it is filled after they
// exist, and ponModo comes after the lists it works from. No row is read here; that waits for
// onLoad.
frmOfertas::frmOfertas()
    : Form(QStringLiteral("frmOfertas"))
{
    setWindowTitle(QStringLiteral("Mantenimiento de Ofertas"));
    setSizeTwips(11400, 7200);

    // The arrows fit beside the grid: it ends at 120 + 3600 = 3720, they start at 3840 and end at
    // 4680, inside the frame's 4800.
    const auto lista
        = creaListaMantenimiento(*this, QRect(120, 120, 4800, 5160), QRect(120, 120, 3600, 4920));
    cGrid = lista.cGrid;
    Data1 = lista.Data1;
    dxDBGrid1 = lista.dxDBGrid1;
    dxDBGrid1->addColumn(QStringLiteral("Código"), QStringLiteral("IdOferta"), twips(900),
        Qt::AlignRight | Qt::AlignVCenter);
    dxDBGrid1->addColumn(QStringLiteral("Descripcion"), QStringLiteral("Descripcion"), twips(2500));
    bArribaM = new TouchButton(QStringLiteral("bArribaM"), QStringLiteral("▲"), cGrid);
    placeTwips(bArribaM, 3840, 120, 840, 2400);
    bAbajoM = new TouchButton(QStringLiteral("bAbajoM"), QStringLiteral("▼"), cGrid);
    placeTwips(bAbajoM, 3840, 2640, 840, 2400);

    const auto ficha = creaFichaMantenimiento(*this, QRect(5040, 120, 6240, 5160));
    cFicha = ficha.cFicha;
    cModo = ficha.cModo;
    placeTwips(rotulo(cFicha, "Label1", QStringLiteral("Código:")), 120, 720, 1800, 375);
    cCódigo = new TextField(QStringLiteral("cCódigo"), cFicha);
    cCódigo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(cCódigo, 1980, 660, 1200, 480);
    bNum = new TouchButton(QStringLiteral("bNum"), QStringLiteral("123"), cFicha);
    placeTwips(bNum, 3300, 600, 1200, 600);
    placeTwips(rotulo(cFicha, "Label2", QStringLiteral("Descripción:")), 120, 1320, 1800, 375);
    cDescripción = new TextField(QStringLiteral("cDescripción"), cFicha);
    placeTwips(cDescripción, 1980, 1260, 2880, 480);
    bAlfa = new TouchButton(QStringLiteral("bAlfa"), QStringLiteral("ABC"), cFicha);
    placeTwips(bAlfa, 4980, 1200, 1140, 600);
    placeTwips(rotulo(cFicha, "Label3", QStringLiteral("Texto Oferta :")), 120, 1920, 1800, 375);
    ListOferta = new QPlainTextEdit(cFicha);
    ListOferta->setObjectName(QStringLiteral("ListOferta"));
    placeTwips(ListOferta, 1980, 1860, 4140, 1500);
    Label *lValorDto = rotulo(cFicha, "Label4", QStringLiteral("Valor % oferta:"));
    placeTwips(lValorDto, 120, 3540, 1800, 375);
    txtValorDto = new TextField(QStringLiteral("txtValorDto"), cFicha);
    txtValorDto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(txtValorDto, 1980, 3480, 1200, 480);
    btnValorOferta
        = new TouchButton(QStringLiteral("btnValorOferta"), QStringLiteral("123"), cFicha);
    placeTwips(btnValorOferta, 3300, 3420, 1200, 600);
    EsDescuento = new QCheckBox(QStringLiteral("Descuento"), cFicha);
    EsDescuento->setObjectName(QStringLiteral("EsDescuento"));
    placeTwips(EsDescuento, 1980, 4200, 1800, 420);
    EsSuplemento = new QCheckBox(QStringLiteral("Suplemento"), cFicha);
    EsSuplemento->setObjectName(QStringLiteral("EsSuplemento"));
    placeTwips(EsSuplemento, 3900, 4200, 1800, 420);
    // The two kinds exclude each other; both may stay clear.
    connect(EsDescuento, &QCheckBox::clicked, this, [this] { EsSuplemento->setChecked(false); });
    // The clicked signal comes from the user's clicks and not from setChecked, so neither handler
    // sets off the other, and muestraFila can load both flags just as they are stored.
    connect(EsSuplemento, &QCheckBox::clicked, this, [this] { EsDescuento->setChecked(false); });

    Frame1 = new QGroupBox(QStringLiteral("Acciones"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(Frame1, 120, 5400, 11160, 1680);
    const auto accion = [this](const char *nombre, const QString &texto, int izquierda) {
        auto *b = new TouchButton(QLatin1String(nombre), texto, Frame1);
        placeTwips(b, izquierda, 360, 1740, 1080);
        return b;
    };
    bAlta = accion("bAlta", QStringLiteral("Alta"), 120);
    bModificar = accion("bModificar", QStringLiteral("Modificar"), 1980);
    bEliminar = accion("bEliminar", QStringLiteral("Eliminar"), 3840);
    bCerrar = accion("bCerrar", QStringLiteral("Cerrar"), 9300);
    bAceptar = accion("bAceptar", QStringLiteral("Aceptar"), 7440);
    // Shares its place with bCerrar, at 9300; the two are in opposite lists of m_ficha, one for
    // editing and one for consultation.
    bCancelar = accion("bCancelar", QStringLiteral("Cancelar"), 9300);

    m_ficha = new VentanaMantenimiento(this, cModo);
    m_ficha->botonesConsulta = { bAlta, bArribaM, bAbajoM, bModificar, bEliminar, bCerrar };
    m_ficha->botonesEdicion = { bAceptar, bCancelar };
    m_ficha->zonaConsulta = { cGrid };
    m_ficha->zonaEdicion = { cFicha };
    m_ficha->activosEdicion = { bAlfa, btnValorOferta };
    m_ficha->activosAlta = { bNum };
    m_ficha->focoEdicion = cDescripción;
    // The percentage box is left out of this cleaning; bAlta_Click fills it itself after calling
    // alta().
    m_ficha->limpiaFicha = [this] {
        cCódigo->clear();
        cDescripción->clear();
        ListOferta->clear();
        // Neither kind: a new offer never takes the one shown before's.
        EsDescuento->setChecked(false);
        EsSuplemento->setChecked(false);
    };
    m_ficha->ponModo(ModoMantenimiento::Consulta);
    // The code is in none of m_ficha's lists and is not typed by the user, since AltaOferta
    // returns it. For that reason it is disabled again after each change of mode in this class.
    cCódigo->setEnabled(false);
    VentanaMantenimiento::limitaAColumnas(QStringLiteral("TiposOfertas"),
        { { cDescripción, QStringLiteral("DESCRIPCION") },
            { ListOferta, QStringLiteral("TEXTO_OFERTA") } });
    VentanaMantenimiento::rangoPorcentaje(txtValorDto, lValorDto);
    // Pairs each editable box with its column and with the name shown to the user, IDOFERTA being
    // the key. A column added to the card belongs here too, besides its lines in muestraFila and
    // bAceptar_Click.
    m_ficha->vigilaCambios(QStringLiteral("TiposOfertas"), { QStringLiteral("IDOFERTA") },
        VentanaMantenimiento::filaActual(Data1),
        { VentanaMantenimiento::campo(
              cDescripción, QStringLiteral("DESCRIPCION"), QStringLiteral("Descripción")),
            VentanaMantenimiento::campo(
                ListOferta, QStringLiteral("TEXTO_OFERTA"), QStringLiteral("Texto Oferta")),
            VentanaMantenimiento::campo(
                EsDescuento, QStringLiteral("EsDescuento"), QStringLiteral("Descuento")),
            VentanaMantenimiento::campo(
                EsSuplemento, QStringLiteral("EsSuplemento"), QStringLiteral("Suplemento")),
            VentanaMantenimiento::campo(txtValorDto, QStringLiteral("Oferta_Porcentaje"),
                QStringLiteral("Valor % oferta")) });

    connect(bArribaM, &TouchButton::activated, this, [this] { Data1->subeUno(); });
    connect(bAbajoM, &TouchButton::activated, this, [this] { Data1->bajaUno(); });
    connect(bAlta, &TouchButton::activated, this, [this] { bAlta_Click(); });
    connect(bModificar, &TouchButton::activated, this, [this] { bModificar_Click(); });
    connect(bEliminar, &TouchButton::activated, this, [this] { bEliminar_Click(); });
    connect(bCerrar, &TouchButton::activated, this, &QDialog::reject);
    connect(bAceptar, &TouchButton::activated, this, [this] { bAceptar_Click(); });
    connect(bCancelar, &TouchButton::activated, this, [this] { bCancelar_Click(); });
    // The code is the database's: its keypad has nothing to write.
    connect(bAlfa, &TouchButton::activated, this, [this] { m_ficha->abreTeclado(cDescripción); });
    connect(btnValorOferta, &TouchButton::activated, this,
        [this] { m_ficha->abreNumerico(txtValorDto); });
    // The arrow handlers only move Data1; the card follows through this signal.
    connect(Data1, &RecordSet::rowMoved, this, [this] { muestraFila(); });
    centreOnScreen();
}

// The window is a local object, so it lives just as long as Modal::run does. The caller is stored
// before the run starts and may be null.
void frmOfertas::muestraModal(QWidget *llamador)
{
    frmOfertas ventana;
    ventana.frm = llamador;
    Modal::run(ventana);
}

void frmOfertas::onLoad()
{
    VentanaMantenimiento::ajustaPantalla(*this);
    consulta();
}

// A failed read is reported but does not stop the method: muestraFila still runs, so the card is
// brought into line with whatever Data1 holds, whether or not the refresh signalled a row move.
void frmOfertas::consulta()
{
    Data1->setSource(data::SqlListaOfertas());
    if (const Status st = Data1->refresh(); !st.ok())
        common::MuestraFallo({}, st.error(), QStringLiteral("Error: ") + st.code());
    muestraFila();
}

// Does nothing to the card while an edit is open, so a row move cannot overwrite what the user has
// typed. If the list has rows but none is current, the card also stays as it was.
void frmOfertas::muestraFila()
{
    if (m_ficha->editando() || Data1->currentRow() < 0) {
        // The card follows the grid: with no offer left it shows none.
        if (!m_ficha->editando() && Data1->isEmpty())
            m_ficha->LimpiaFicha();
        return;
    }
    cCódigo->setText(Data1->value(QStringLiteral("IdOferta")).toString());
    cDescripción->setText(Data1->value(QStringLiteral("Descripcion")).toString());
    ListOferta->setPlainText(Data1->value(QStringLiteral("TEXTO_OFERTA")).toString());
    EsDescuento->setChecked(marcado(Data1->value(QStringLiteral("EsDescuento"))));
    EsSuplemento->setChecked(marcado(Data1->value(QStringLiteral("EsSuplemento"))));
    txtValorDto->setText(
        data::TextoPorcentajeOferta(Data1->value(QStringLiteral("Oferta_Porcentaje")).toDouble()));
}

void frmOfertas::bAlta_Click()
{
    m_ficha->alta();
    // Comes after alta() because limpiaFicha does not touch this box; a new offer would otherwise
    // start with the percentage of the one shown before.
    txtValorDto->setText(QStringLiteral("0"));
    cCódigo->setEnabled(false);
}

void frmOfertas::bModificar_Click()
{
    // Only the offer the card shows changes; the percentage starts as stored.
    if (Data1->currentRow() < 0)
        return;
    m_ficha->modificacion();
    cCódigo->setEnabled(false);
}

// Checks the description, then the percentage, then the ranges, and stops at the first that fails
// with the edit still open and the typed text in place. The edit is closed only once the database
// has accepted the row.
void frmOfertas::bAceptar_Click()
{
    if (cDescripción->text().trimmed().isEmpty()) {
        common::MuestraAviso(QStringLiteral("La Descripción es obligatoria..."),
            QStringLiteral("Error en la descripción"), kFalso);
        cDescripción->setFocus();
        return;
    }
    // An empty result means the text is no number. The check must stay ahead of the assignment to
    // f.porcentaje, which takes the value out without asking again.
    const auto porcentaje = data::LeePorcentajeOferta(txtValorDto->text());
    if (!porcentaje) {
        common::MuestraAviso(
            QStringLiteral("El porcentaje ha de ser un número: ") + txtValorDto->text(),
            QStringLiteral("Error en el porcentaje"), kFalso);
        txtValorDto->setFocus();
        return;
    }
    if (!VentanaMantenimiento::compruebaRangos(cFicha))
        return;
    data::FichaOferta f;
    f.descripcion = cDescripción->text();
    f.texto = ListOferta->toPlainText();
    f.esDescuento = EsDescuento->isChecked();
    f.esSuplemento = EsSuplemento->isChecked();
    f.porcentaje = *porcentaje;
    Db &db = terminal::ConexionBD();
    const bool modificacion = m_ficha->lModificacion;
    // In a new offer the cleared box gives 0 here, and the code returned by AltaOferta replaces it
    // below. In a change it is the key of the row to update.
    int id = cCódigo->text().toInt();
    Status guardado;
    if (modificacion) {
        // An empty result from guardaCambio ends the save here, without a further notice from this
        // method and with the card still being edited.
        const auto cambio = m_ficha->guardaCambio([&] { return data::ModificaOferta(db, id, f); });
        if (!cambio)
            return;
        guardado = *cambio;
    } else {
        auto nuevo = data::AltaOferta(db, f);
        // The new code and the outcome come together in one result; reducing it to a Status lets
        // both branches share the failure handling below.
        guardado = nuevo.ok() ? Status() : Status::failureOf(nuevo);
        if (nuevo.ok())
            id = *nuevo;
    }
    if (!guardado.ok()) {
        // A true answer means the failure has already been dealt with as a deleted row, so the
        // general message is kept for the rest.
        if (!VentanaMantenimiento::avisaRegistroEliminado(guardado))
            common::MuestraFallo({}, guardado.error(), QStringLiteral("Error: ") + guardado.code());
        return;
    }
    // Must come before consulta(): muestraFila returns at once while an edit is open, so the card
    // would not show the row read again.
    m_ficha->terminaEdicion();
    cCódigo->setEnabled(false);
    consulta();
    // The card stays on the offer just saved.
    const QString guardada = QString::number(id);
    // The codes are compared as text, so the column's numeric type does not matter: offer 12 is
    // "12" on both sides.
    Data1->findFirst([&guardada](const QSqlRecord &r) {
        return r.value(QStringLiteral("IdOferta")).toString() == guardada;
    });
    bEliminar->setEnabled(true);
    bModificar->setEnabled(true);
}

// Nothing is read from the database; the card is filled again from the row Data1 still holds. The
// edit has to end first, or muestraFila would leave the typed values in place.
void frmOfertas::bCancelar_Click()
{
    m_ficha->terminaEdicion();
    cCódigo->setEnabled(false);
    muestraFila();
}

// An answer of 0 is a refusal. After a failed delete the list and card are left as they were;
// after a good one consulta() reads the list again and clears the card if no offer is left.
void frmOfertas::bEliminar_Click()
{
    if (Data1->currentRow() < 0)
        return;
    const int id = Data1->value(QStringLiteral("IdOferta")).toInt();
    if (common::PreguntaMensaje(QStringLiteral("¿Desea eliminar la Oferta: %1?").arg(id), 32,
            QStringLiteral("Eliminar Registro"))
        == 0)
        return;
    const Status borrado = data::EliminaOferta(terminal::ConexionBD(), id);
    if (!borrado.ok()) {
        common::MuestraFallo({}, borrado.error(), QStringLiteral("Error: ") + borrado.code());
        return;
    }
    consulta();
}

} // namespace kuz::maintenance
