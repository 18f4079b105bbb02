// The products window's option controls: the type frames, the percentage boxes, the caption
// labels that toggle their boxes, the picture, the own colours, the information text and the
// keys that open the option editors, the combo and the picture picker of other areas.
#include "maintenance/frmProd.h"

#include "maintenance/frmProd_Interno.h"

#include "common/Numeros.h"
#include "data/catalogo/AyudasCategoria.h"
#include "dialogs/DialogosNombre.h"
#include "dialogs/MuestraCategoria.h"
#include "dialogs/PaletaColores.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QEvent>

namespace kuz::maintenance {

using namespace platform;
using namespace frm_prod;

// A check box wired to clicked answers only the user's tap; one wired to toggled also answers a
// setChecked from code. So ticking cGrupoArt or cImagen from code still updates btnGrupo or the
// picture, while ticking cCombo from code does not open the combo editor.
void frmProd::conectaOpciones()
{
    connect(bAtributos, &TouchButton::activated, this, [this] { bAtributos_Click(); });
    connect(bMenú, &TouchButton::activated, this, [this] { bMenú_Click(); });
    connect(btnGrupo, &TouchButton::activated, this, [this] { btnGrupo_Click(); });
    connect(bCombo, &TouchButton::activated, this, [this] { bCombo_Click(); });
    connect(cCombo, &QCheckBox::clicked, this, [this] { cCombo_Click(); });
    connect(cMenú, &QCheckBox::clicked, this, [this] {
        if (cFicha->isEnabled())
            bMenú->setEnabled(cMenú->isChecked());
    });
    connect(cGrupoArt, &QCheckBox::toggled, this, [this](bool on) { btnGrupo->setEnabled(on); });
    // toggled is emitted on a change, so a box that starts unticked would never switch its key
    // off; the starting state is set by hand.
    btnGrupo->setEnabled(false);
    connect(cPersonalizado, &QCheckBox::clicked, this, [this] { cPersonalizado_Click(); });
    connect(cImagen, &QCheckBox::toggled, this, [this] { cImagen_Click(); });
    connect(ImagenMuestra, &Label::clicked, this, [this] {
        if (ImagenMuestra->isEnabled())
            ImagenMuestra_Click();
    });
    for (auto [rotulo, casilla] : { std::pair { Label10, bDescLibre },
             std::pair { Label11, bPrecioLibre }, std::pair { Label12, bComensales } })
        connect(rotulo, &Label::clicked, this, [casilla] {
            if (casilla->isEnabled())
                casilla->toggle();
        });
    for (TextField *t : { txtPor_Comida, txtPor_Bebida, txtPor_Otros })
        t->installEventFilter(this);
    connect(Command8, &TouchButton::activated, this, [this] { Command8_Click(); });
    connect(Command9, &TouchButton::activated, this, [this] { Command9_Click(); });
    m_ficha->tactilNumerico(txtCantEntrada, txtCantEntrada);
    m_ficha->tactilNumerico(txtCateDestino, txtCateDestino);
}

// Index 2 swaps the picture frame for the percentage frame, and any other index swaps it back. A
// call for 2 while that button is unticked returns early and leaves both frames as they are.
void frmProd::bTipo_Click(int indice)
{
    if (indice == 2 && !bTipo[2]->isChecked())
        return;
    frPorcentaje->setVisible(indice == 2);
    fImagen->setVisible(indice != 2);
}

// Typed in the terminal's form (the point groups thousands), shown with two decimals. A text
// that is no number, with a comma or without, shows "0,00": the box never keeps a text the save
// could not read.
void frmProd::txtPor_LostFocus(TextField *caja)
{
    caja->setText(common::FormatoComa(common::ConvierteNumero(caja->text()), 2, true));
}

// Ticked, the sample takes the product's own colours and bBoton can be pressed; unticked, it takes
// the family's and bBoton is off. This paints the sample and stores nothing.
void frmProd::cPersonalizado_Click()
{
    if (cPersonalizado->isChecked()) {
        bBoton->setEnabled(true);
        // The pair 15, 0 stays while lAlta is set or when no row is current. Otherwise CFondo and
        // CTexto of the current row replace both values; a null column reads as 0.
        dialogs::ColoresMuestra muestra { 15, 0 };
        if (!lAlta) {
            const int fila = Data1->currentRow();
            if (fila >= 0) {
                const QSqlRecord &r = Data1->record(fila);
                muestra.fondo = r.value(QStringLiteral("CFondo")).toInt();
                muestra.texto = r.value(QStringLiteral("CTexto")).toInt();
            }
        }
        dialogs::pintaMuestra(bBoton, lBoton, muestra);
        return;
    }
    if (const auto codigo = codigoFamilia()) {
        const Status s = dialogs::MuestraColoresCategoria(*this, *codigo);
        if (!s.ok())
            avisaFallo(s.error(), s.code());
    } else {
        // Without a family code there are no family colours to look up, so the sample gets the new
        // product's pair the other way round.
        dialogs::pintaMuestra(bBoton, lBoton, dialogs::ColoresMuestra { 0, 15 });
    }
    bBoton->setEnabled(false);
}

void frmProd::cImagen_Click()
{
    ImagenMuestra->setEnabled(cImagen->isChecked());
}

void frmProd::ImagenMuestra_Click()
{
    // The picture's tag is read once the picker has returned. If it is empty there is no picture,
    // and unticking cImagen also disables ImagenMuestra through the toggled signal.
    dialogs::AbreDialogo(QStringLiteral("frmImag"), this, ImagenMuestra,
        [this](Form &d) { d.oControl2 = ImagenMuestra; });
    if (dialogs::tagControl(ImagenMuestra).isEmpty())
        cImagen->setChecked(false);
}

void frmProd::Command8_Click()
{
    frInfo->show();
    frInfo->raise();
    m_info->empiezaCambio();
}

void frmProd::Command9_Click()
{
    // The stored product, whatever the window's mode: the text is written now, not by the save.
    if (const auto p = productoActual()) {
        // An empty result leaves the frame open without a message; a failed write is reported and
        // also leaves it open, so the typed text is not lost. With no current product nothing is
        // written and the frame just closes.
        const auto s = m_info->guardaCambio([&] {
            return data::GrabaInfoPlato(
                terminal::ConexionBD(), p->categoria, p->producto, txtInfoProducto->toPlainText());
        });
        if (!s)
            return;
        if (!s->ok()) {
            avisaFallo(s->error(), s->code());
            return;
        }
        recargaLista(true);
    }
    frInfo->hide();
}

void frmProd::bCombo_Click()
{
    // The labels of the combo window are looked up by object name, and one that is not found is
    // skipped. They receive what the card shows now, unsaved edits included.
    dialogs::AbreDialogo(QStringLiteral("frmCombos"), this, nullptr, [this](Form &d) {
        if (auto *cate = d.findChild<Label *>(QStringLiteral("cCate")))
            cate->setCaption(cCodCategoría->caption());
        if (auto *codigo = d.findChild<Label *>(QStringLiteral("cCódigo")))
            codigo->setCaption(cCódigo->text());
        if (auto *desc = d.findChild<Label *>(QStringLiteral("cDesc")))
            desc->setCaption(cDescripción->text());
    });
}

void frmProd::cCombo_Click()
{
    if (cCombo->isChecked() && lModificacion)
        bCombo_Click();
}

// Gathers the card's texts as they stand on screen, plus the colours painted on the sample. The
// three editor keys share it and differ in the flag and the template name they pass.
dialogs::AperturaEditorOpciones frmProd::aperturaEditor(bool combinados, const QString &tipo) const
{
    dialogs::AperturaEditorOpciones a;
    a.cCate = cCodCategoría->caption();
    a.cCodigo = cCódigo->text();
    a.cDesc = cDescripción->text();
    a.cCategoriaNombre = cCategoría->caption();
    a.lCombinados = combinados;
    a.cTipoPlantilla = tipo;
    a.muestra = dialogs::leeMuestra(bBoton, lBoton);
    return a;
}

void frmProd::bAtributos_Click()
{
    // The setting is compared as text: "0" alone picks frmAtrib, while "1" or an empty value opens
    // frmMenu.
    const bool rejilla = terminal::Param.lMuestraAtributosGrid != u"0";
    dialogs::AbreEditorOpciones(rejilla ? QStringLiteral("frmMenu") : QStringLiteral("frmAtrib"),
        this, aperturaEditor(false, QStringLiteral("Atributos")));
}

void frmProd::bMenú_Click()
{
    // bMenú follows taps on cMenú, not a change made from code, so the tick is tested again here.
    if (!cMenú->isChecked())
        return;
    dialogs::AbreEditorOpciones(
        QStringLiteral("frmMenu"), this, aperturaEditor(true, QStringLiteral("Combinados")));
}

void frmProd::btnGrupo_Click()
{
    dialogs::AbreEditorOpciones(
        QStringLiteral("frmMenu"), this, aperturaEditor(false, QStringLiteral("Grupos")));
}

} // namespace kuz::maintenance
