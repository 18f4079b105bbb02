#include "sales/dialogs/frmPrecio.h"

#include "dialogs/Avisos.h"
#include "platform/core/Importe.h"
#include "sales/dialogs/LlamadorVentas.h"

namespace kuz::sales {

using namespace platform;

namespace {
constexpr int kBorra = 10;
constexpr int kComa = 11;
} // namespace

frmPrecio::frmPrecio()
    : Form(QStringLiteral("frmPrecio"))
{
    setWindowTitle(QStringLiteral("Precio Libre"));
    setSizeTwips(3900, 5400);

    cDescripción = new TextField(QStringLiteral("cDescripción"), this);
    placeTwips(cDescripción, 120, 120, 3660, 600);
    cDescripción->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = cDescripción->font();
    f.setPointSize(16);
    cDescripción->setFont(f);

    // 7 8 9 / 4 5 6 / 1 2 3 / C 0 ,
    const int orden[] = { 7, 8, 9, 4, 5, 6, 1, 2, 3, kBorra, 0, kComa };
    for (int i = 0; i < 12; ++i) {
        const int k = orden[i];
        const QString texto = k == kBorra ? QStringLiteral("C")
            : k == kComa                  ? QStringLiteral(",")
                                          : QString::number(k);
        auto *b = new TouchButton(QStringLiteral("bNum"), texto, this);
        b->setProperty("index", k);
        placeTwips(b, 120 + (i % 3) * 1230, 840 + (i / 3) * 900, 1180, 860);
        bNum.set(k, b);
        connect(b, &TouchButton::activated, this, [this, k] { pressKey(k); });
    }
    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), this);
    placeTwips(bAceptar, 120, 4500, 1800, 780);
    bCancelar = new TouchButton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), this);
    placeTwips(bCancelar, 1980, 4500, 1800, 780);
    connect(bAceptar, &TouchButton::activated, this, &frmPrecio::aceptar);
    connect(bCancelar, &TouchButton::activated, this, &frmPrecio::reject);
}

void frmPrecio::onActivate()
{
    m_reemplaza = true;
    cDescripción->setFocus(Qt::OtherFocusReason);
    cDescripción->selectAll();
}

void frmPrecio::pressKey(int index)
{
    QString t = m_reemplaza ? QString() : cDescripción->text();
    m_reemplaza = false;
    if (index == kBorra)
        t.clear();
    else if (index == kComa) {
        if (!t.contains(QLatin1Char(',')) && !t.contains(QLatin1Char('.')))
            t += t.isEmpty() ? QStringLiteral("0,") : QStringLiteral(",");
    } else if (index >= 0 && index <= 9)
        t += QString::number(index);
    cDescripción->setText(t);
}

void frmPrecio::aceptar()
{
    const auto importe = Importe::fromText(cDescripción->text());
    if (!importe.ok()) {
        app::MuestraAviso(QStringLiteral("El precio \"%1\" no es un importe válido.\n"
                                         "Escríbalo con cifras y coma decimal, como 12,50.")
                              .arg(cDescripción->text().trimmed()),
            QStringLiteral("Precio Libre"), QStringLiteral("Falso"));
        cDescripción->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (fKUZ *v = pantallaVentas(frm))
        v->nImporteLibre = *importe;
    accept();
}

void frmPrecio::reject()
{
    if (fKUZ *v = pantallaVentas(frm))
        v->nImporteLibre = Importe();
    Form::reject();
}

} // namespace kuz::sales
