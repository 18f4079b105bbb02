#include "dialogs/frmIdioma.h"

#include "common/EstadoVentas.h"
#include "dialogs/Avisos.h"
#include "platform/forms/Forms.h"
#include "platform/forms/TouchPrompt.h"
#include "terminal/Globals.h"

#include <QDebug>
#include <QSqlRecord>

namespace kuz::dialogs {

using namespace platform;

namespace {

constexpr int kAncho = 2400;
constexpr int kAlto = 1800;
constexpr int kMargen = 120;

} // namespace

frmIdioma::frmIdioma()
    : platform::Form(QStringLiteral("frmIdioma"))
{
    setWindowTitle(QStringLiteral("Selecciona el idioma a imprimir"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::MSWindowsFixedSizeDialogHint);
    setSizeTwips(kMargen + kBotones * (kAncho + kMargen), kAlto + 2 * kMargen);
    setFixedSize(size());

    QFont letra = font();
    letra.setPointSize(14);
    letra.setBold(true);
    for (int i = 0; i < kBotones; ++i) {
        auto *b = new platform::TouchButton(QStringLiteral("Selidioma"), QString(), this);
        placeTwips(b, kMargen + i * (kAncho + kMargen), kMargen, kAncho, kAlto);
        b->setProperty("index", i);
        b->setAutoDefault(false);
        auto *l = new platform::FitLabel(b);
        l->setObjectName(QStringLiteral("lSelidioma"));
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setFont(letra);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        placeTwips(l, 60, 60, kAncho - 120, kAlto - 120);
        Selidioma.set(i, b);
        lSelidioma.set(i, l);
        connect(b, &platform::TouchButton::activated, this, [this, i] { pulsa(i); });
    }
    platform::showTitleInside(*this);
    centreOnScreen();
}

void frmIdioma::onLoad()
{
    cargaIdiomas();
}

void frmIdioma::onActivate()
{
    common::PausaFocoVentas();
}

void frmIdioma::cargaIdiomas()
{
    m_codigos.fill(std::nullopt);
    auto filas = terminal::ConexionBD().query(QStringLiteral(
        "SELECT COD_IDIOMA, DESCRIPCION FROM TiposIdioma ORDER BY COD_IDIOMA LIMIT 3"));
    if (!filas.ok()) {
        qWarning().noquote() << "frmIdioma:" << filas.error();
        // The keys stay blank: the copy keeps the language it had.
        common::MuestraFallo(QStringLiteral("No se pudieron leer los idiomas de impresión."),
            filas.error(), QStringLiteral("Error"));
    }
    int i = 0;
    if (filas.ok()) {
        for (const QSqlRecord &r : filas.value()) {
            if (i == kBotones)
                break;
            m_codigos[size_t(i)] = r.value(0).toInt();
            lSelidioma(i)->setText(r.value(1).toString().trimmed());
            ++i;
        }
    }
    for (int k = 0; k < kBotones; ++k) {
        Selidioma(k)->setEnabled(k < i);
        if (k >= i)
            lSelidioma(k)->clear();
    }
}

std::optional<int> frmIdioma::codigo(int index) const
{
    if (index < 0 || index >= kBotones)
        return std::nullopt;
    return m_codigos[size_t(index)];
}

void frmIdioma::pulsa(int index)
{
    // A key without a language hands back nothing and leaves the window open.
    const std::optional<int> c = codigo(index);
    if (!c)
        return;
    m_elegido = c;
    platform::setControlValue(oControl, QString::number(*c));
    accept();
}

std::optional<int> EligeIdiomaImpresion(platform::Form *llamador, QWidget *destino)
{
    auto *ventana = platform::Forms::get<frmIdioma>();
    ventana->frm = llamador;
    ventana->oControl = destino;
    platform::Modal::run(*ventana);
    const std::optional<int> elegido = ventana->elegido();
    // Built afresh at every opening: no language survives to the next.
    platform::Forms::unload<frmIdioma>();
    return elegido;
}

} // namespace kuz::dialogs
