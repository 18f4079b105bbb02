// The discounts of the charging window: the percentage, the member, club and board-plan amounts.
#include "charging/frmCob2.h"

#include "charging/DtoClub.h"
#include "common/Avisos.h"
#include "common/Numeros.h"
#include "dialogs/Avisos.h"
#include "dialogs/frmNum.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QLineEdit>
#include <QMessageBox>

namespace kuz::charging {

using namespace platform;

namespace {

const QString kFalso = QStringLiteral("Falso");

// Turns typed text into an amount with 4 decimals. siNo is returned when the number does not fit
// an amount, so callers pass the present value to keep it.
Importe importeTexto(const QString &t, Importe siNo = {})
{
    return Importe::fromDouble(common::RedondeaAlejado(common::ConvierteNumero(t), 4))
        .valueOr(siNo);
}

} // namespace

Result<Importe> frmCob2::importeSocio()
{
    // Food and drink are worked out apart and added: 6 and 2 give 8. A failure goes back to the
    // caller, which shows it and leaves dtoClub as it was.
    auto socio = ImportesDtoSocio(desglose, contexto, *m_lineas);
    if (!socio.ok())
        return Result<Importe>::failureOf(socio);
    return socio->comida + socio->bebida;
}

void frmCob2::cDto_Click()
{
    // An empty caption means no percentage: the discount goes to zero and neither the dialog nor
    // the keypad opens.
    if (cDto->caption().trimmed().isEmpty()) {
        desglose.dto = Importe();
        muestra();
        return;
    }
    if (terminal::activo(terminal::Param.lPideOpcionesDto)) {
        // Kept to tell afterwards whether the dialog changed the text; the caption is rewritten
        // only in that case.
        const QString zoom = desglose.txtZoom;
        const bool abierto = abreDialogo(QStringLiteral("frmDescuentos"), nullptr, [this](Form &d) {
            d.oControl1 = cDto;
            // The dialog shows the discount as it stands.
            if (auto *actual = d.findChild<QLineEdit *>(QStringLiteral("cDto")))
                actual->setText(cDto->caption());
            d.setWindowTitle(QStringLiteral("Opciones de Descuento (%)"));
        });
        if (abierto) {
            // The three captions are read back only after an accepted dialog, and each falls back
            // to its own stored value.
            desglose.dto = importeTexto(cDto->caption(), desglose.dto);
            desglose.pctComida = importeTexto(lComida->caption(), desglose.pctComida);
            desglose.pctBebida = importeTexto(lBebida->caption(), desglose.pctBebida);
            if (desglose.txtZoom != zoom)
                txtZoom->setCaption(desglose.txtZoom);
        }
        // Tests the stored percentages, so it also runs after a cancelled dialog. One of them
        // above zero is enough to work out the member amount again.
        if (desglose.pctComida > Importe() || desglose.pctBebida > Importe()) {
            const auto socio = importeSocio();
            if (!socio.ok()) {
                common::MuestraFallo(QString(), socio.error(), windowTitle());
                return;
            }
            desglose.dtoClub = *socio;
        }
        // With no general percentage, bClub_Click does the recalculation and the repaint, so
        // ActualizaDesglose is not called on this path.
        if (desglose.dto.isZero()) {
            bClub_Click();
            return;
        }
    } else {
        dialogs::frmNum num;
        num.frm = this;
        num.oControl = cDto;
        num.lSel = false;
        num.setWindowTitle(QStringLiteral("Descuento (%)"));
        // Raised before the nested window and lowered after it whatever the answer; the two steps
        // must stay paired.
        ++m_anidados;
        if (Modal::run(num) == QDialog::Accepted)
            desglose.dto = importeTexto(cDto->caption(), desglose.dto);
        --m_anidados;
    }
    ActualizaDesglose();
}

void frmCob2::cPaxDto_Click()
{
    teclado(cPaxDto, QStringLiteral("Personas x Descuento (%)"));
}

void frmCob2::cNinoDto_Click()
{
    teclado(cNinoDto, QStringLiteral("Niños x Descuento (%)"));
}

void frmCob2::bClub_Click()
{
    // Acts as a switch: a ticked box is cleared together with its amount. Otherwise the member
    // amount is refreshed if there is a percentage, and a failure there returns before the total
    // is touched.
    if (lTavon->isChecked()) {
        lTavon->setChecked(false);
        desglose.dtoClub = Importe();
    } else if (desglose.pctComida > Importe() || desglose.pctBebida > Importe()) {
        const auto socio = importeSocio();
        if (!socio.ok()) {
            common::MuestraFallo(QString(), socio.error(), windowTitle());
            return;
        }
        desglose.dtoClub = *socio;
    }
    aplica([this] { return charging::CalculaTotal(desglose, contexto, *m_lineas); });
    muestra();
}

Status frmCob2::grabaDtoClub(Importe dtoClub)
{
    return GrabaDtoClub(
        terminal::ConexionBD(), contexto.departamento, contexto.mesa, contexto.totalVenta, dtoClub);
}

void frmCob2::bClubDto_Click()
{
    // The sign of dtoClub picks the action: zero or less applies the discount, more than zero
    // offers to remove it.
    if (desglose.dtoClub <= Importe()) {
        if (contexto.comensales <= 0) {
            // One cover's share of no covers is no amount: refused rather than divided by 0.
            common::MuestraAviso(
                QStringLiteral("La mesa no tiene comensales: no se puede aplicar el "
                               "Dto Club"),
                QStringLiteral("Dto Club"), kFalso);
            return;
        }
        const auto comida = BaseComidaMesa(desglose, contexto, *m_lineas);
        if (!comida.ok()) {
            common::MuestraFallo(QString(), comida.error(), windowTitle());
            return;
        }
        // Food worth 100 at a table of 4 covers gives a club discount of 25. The check above
        // guarantees a divisor of at least 1.
        const Importe club = comida->divide(contexto.comensales);
        // Saved before anything in the window changes, so a failed write leaves the tick, the
        // first row and the total as they were.
        if (const Status st = grabaDtoClub(club); !st.ok()) {
            common::MuestraFallo(QString(), st.error(), windowTitle());
            return;
        }
        lTavon->setChecked(true);
        // The row's amount is emptied, not set to zero, and the total is zeroed before
        // ActualizaDesglose runs. The removal branch does the same.
        desglose.filas[0].importe.reset();
        desglose.total = Importe();
        desglose.dtoClub = club;
    } else {
        if (Modal::msgBox(QStringLiteral("Desea eliminar el Dto Aplicado?"), windowTitle(),
                QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel)
            != QMessageBox::Ok)
            return;
        // Removing the discount is saving a zero amount, again ahead of the changes in the window.
        if (const Status st = grabaDtoClub(Importe()); !st.ok()) {
            common::MuestraFallo(QString(), st.error(), windowTitle());
            return;
        }
        lTavon->setChecked(false);
        desglose.filas[0].importe.reset();
        desglose.total = Importe();
        desglose.dtoClub = Importe();
    }
    ActualizaDesglose();
}

void frmCob2::bDtoMP_Click()
{
    if (!terminal::activo(terminal::Param.lFenko))
        return;
    const auto comida = BaseComidaMesa(desglose, contexto, *m_lineas);
    if (!comida.ok()) {
        common::MuestraFallo(QString(), comida.error(), windowTitle());
        return;
    }
    desglose.dtoClub = *comida; // the cap
    const auto pre = terminal::ConexionBD().scalar(
        QStringLiteral("SELECT PreDtoMP FROM Configuracion ORDER BY ID LIMIT 1"));
    // A failed query or a value that is no amount ends as zero, which the next test reports as a
    // menu discount not configured.
    const Importe menu
        = pre.ok() ? Importe::fromVariant(*pre, Importe()).valueOr(Importe()) : Importe();
    if (menu.isZero()) {
        muestra();
        common::MuestraAviso(QStringLiteral("No esta configurado el Importe del Dto del Menu"),
            QStringLiteral("Error de Configuración"), kFalso);
        return;
    }
    // A child counts for half a menu, at two decimals: 7.50 gives 3.75.
    const Importe mitad = menu.divide(2, 2);
    for (TextField *c : { cPaxDto, cNinoDto })
        if (c->text().trimmed().isEmpty())
            c->setText(QStringLiteral("0"));
    // toInt gives 0 for text that is not a whole number, so such an entry adds nothing.
    const int adultos = cPaxDto->text().trimmed().toInt();
    const int ninos = cNinoDto->text().trimmed().toInt();
    // With a menu of 10, two adults and one child make 10 * 2 + 5 * 1 = 25. If the food comes to
    // 40 the discount is 25; if it comes to 18 it stays at 18.
    const Importe dto = menu * adultos + mitad * ninos;
    if (desglose.dtoClub >= dto)
        desglose.dtoClub = dto;
    aplica([this] { return charging::CalculaTotal(desglose, contexto, *m_lineas); });
    muestra();
}

} // namespace kuz::charging
