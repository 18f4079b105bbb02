/*
 * Applies or withdraws the club discount of one table. The table's figures arrive in mesaClub,
 * either from the opener through muestra or rebuilt from the open lines by muestraMesa. Pressing
 * bClub flips lTavon, works out the amount from BaseComidaClub and the covers, and ends in
 * escribe, which stores it through charging::GrabaDtoClub and closes the prompt. mesaClub has to
 * be filled before the form is shown, since the handlers use it as it stands.
 */
#include "customers/frmClub.h"

#include "charging/DtoClub.h"
#include "common/Avisos.h"
#include "common/Numeros.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Productos.h"
#include "data/tira/Totales.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"

#include <QKeyEvent>

#include <vector>

namespace kuz::customers {

using namespace platform;

namespace {

const QString kTitulo = QStringLiteral("Descuento Club");

Importe importeDe(const QVariant &v)
{
    // A figure that does not convert counts as zero instead of stopping the caller's sum.
    return Importe::fromVariant(v, Importe()).valueOr(Importe());
}

} // namespace

Result<MesaClub> MesaClubDeLineas(int departamento, const QString &mesa)
{
    const auto filas = terminal::ConexionBD().query(
        QStringLiteral("SELECT Unidades, Importe, Comensales FROM TiraAbierta "
                       "WHERE Departamento = ? AND Mesa = ? ORDER BY Secuencia"),
        { departamento, mesa });
    if (!filas.ok())
        return Result<MesaClub>::failureOf(filas);
    MesaClub m;
    m.departamento = departamento;
    m.mesa = mesa;
    std::vector<data::LineaImporte> lineas;
    for (const auto &f : *filas) {
        lineas.push_back({ f.value(0).toDouble(), importeDe(f.value(1)) });
        // Each line overwrites the covers, so the query's ORDER BY Secuencia decides the result:
        // lines with 2, 2 and 3 covers give 3. A table without open lines keeps 0.
        m.comensales = f.value(2).toInt();
    }
    m.total = data::TotalesLineas(lineas, 0, false).total;
    return m;
}

Result<Importe> BaseComidaClub(int departamento, const QString &mesa)
{
    const auto f = data::DevuelveIva(departamento, false);
    if (!f.ok())
        return Result<Importe>::failureOf(f);
    const auto filas = terminal::ConexionBD().query(
        QStringLiteral("SELECT Categoria, Codigo, Unidades, Importe FROM TiraAbierta "
                       "WHERE Departamento = ? AND Mesa = ? ORDER BY Secuencia"),
        { departamento, mesa });
    if (!filas.ok())
        return Result<Importe>::failureOf(filas);
    Importe base;
    for (const auto &r : *filas) {
        // One product whose share cannot be read fails the whole base, so no discount is worked
        // out from part of the food.
        const auto comida = data::FraccionComida(r.value(0).toInt(), r.value(1).toInt());
        if (!comida.ok())
            return Result<Importe>::failureOf(comida);
        // For example, 2 units at 11.00 with a VAT figure of 1.1 and a food share of 0.5 go from
        // 22.00 to 20.00 net, and add 10.00 to the base.
        Importe linea = importeDe(r.value(3)).multiplica(r.value(2).toDouble());
        // A figure of 1 or less is a rate: those prices are already net.
        if (*f > 1)
            linea = linea.divide(*f);
        base += linea.multiplica(*comida);
    }
    return base;
}

frmClub::frmClub()
    : Form(QStringLiteral("frmClub"))
{
    setWindowTitle(kTitulo);
    setWindowFlags(
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeTwips(5400, 3300);

    bClub = new TouchButton(
        QStringLiteral("bClub"), QStringLiteral("Aplicar Descuento Quibar"), this);
    placeTwips(bClub, 240, 240, 4920, 1320);
    QFont grande = bClub->font();
    grande.setPointSize(14);
    grande.setBold(true);
    bClub->setFont(grande);
    lTavon = new QCheckBox(QStringLiteral("Descuento Club"), this);
    lTavon->setObjectName(QStringLiteral("lTavon"));
    placeTwips(lTavon, 360, 1800, 2640, 480);
    bCancelar = new TouchButton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), this);
    placeTwips(bCancelar, 3240, 1740, 1920, 1200);
    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), this);
    placeTwips(bAceptar, 360, 2460, 1200, 480);
    bAceptar->hide();
    cDtoClub = new Label(QStringLiteral("cDtoClub"), this);
    cDtoClub->setCaption(QStringLiteral("0"));
    placeTwips(cDtoClub, 1680, 2460, 1200, 480);
    cDtoClub->hide();

    connect(bClub, &TouchButton::activated, this, &frmClub::bClub_Click);
    connect(bAceptar, &TouchButton::activated, this, &frmClub::bAceptar_Click);
    connect(bCancelar, &TouchButton::activated, this, [this] { QDialog::reject(); });
}

void frmClub::muestra(const MesaClub &m)
{
    frmClub club;
    club.mesaClub = m;
    Modal::run(club);
}

void frmClub::muestraMesa(int departamento, const QString &mesa)
{
    const auto m = MesaClubDeLineas(departamento, mesa);
    if (common::AvisaLecturaFallida(m, "las líneas de la mesa", kTitulo))
        return;
    muestra(*m);
}

void frmClub::bClub_Click()
{
    // lTavon is the only record of which way the next press goes. Every prompt is a new instance
    // with the box clear and the amount at zero; taking the discount off means storing a zero
    // amount.
    if (lTavon->isChecked()) {
        lTavon->setChecked(false);
        m_dtoClub = Importe();
    } else {
        lTavon->setChecked(true);
        m_dtoClub = Importe();
        // No covers, no share: the table gets no discount rather than a division by 0.
        if (mesaClub.comensales > 0) {
            const auto base = BaseComidaClub(mesaClub.departamento, mesaClub.mesa);
            // A failed read closes the prompt as a cancel, before escribe, so the table's lines
            // are not written.
            if (common::AvisaLecturaFallida(base, "la comida de la mesa", kTitulo)) {
                QDialog::reject();
                return;
            }
            // A food base of 40.00 shared by 4 covers gives a discount of 10.00.
            m_dtoClub = base->divide(double(mesaClub.comensales));
        }
    }
    cDtoClub->setCaption(common::ImporteLlano(m_dtoClub));
    escribe();
}

void frmClub::bAceptar_Click()
{
    escribe();
}

void frmClub::escribe()
{
    const Status st = charging::GrabaDtoClub(
        terminal::ConexionBD(), mesaClub.departamento, mesaClub.mesa, mesaClub.total, m_dtoClub);
    // A failed store only shows its notice; the prompt closes as accepted either way.
    if (!st.ok())
        common::MuestraFallo(QStringLiteral("No se ha podido aplicar el descuento del club:"),
            st.error(), QStringLiteral("Error"));
    accept();
}

void frmClub::keyPressEvent(QKeyEvent *event)
{
    // Escape presses the hidden accept key, as the form's cancel button.
    if (event->key() == Qt::Key_Escape) {
        // Escape therefore writes the current amount, unlike bCancelar, which closes without
        // writing.
        bAceptar_Click();
        return;
    }
    Form::keyPressEvent(event);
}

} // namespace kuz::customers
