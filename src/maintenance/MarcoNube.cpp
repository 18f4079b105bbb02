#include "maintenance/MarcoNube.h"

#include "common/Avisos.h"
#include "hotel/CatalogosPMSNube.h"
#include "terminal/Globals.h"

namespace kuz::maintenance {

using namespace platform;

MarcoNube::MarcoNube(const Form &f, data::CatalogoNube catalogo, QWidget *padre)
    : QGroupBox(padre)
    , m_catalogo(catalogo)
{
    setObjectName(QStringLiteral("frCLOUD"));
    setAutoFillBackground(true);
    Adodc1 = new RecordSet(terminal::ConexionBD(), this);
    Adodc1->setObjectName(QStringLiteral("Adodc1"));
    dxDBGridCloud = new BoundGrid(QStringLiteral("dxDBGridCloud"), *Adodc1, this);
    f.placeTwips(dxDBGridCloud, 120, 240, 6360, 3960);
    const bool conceptos = catalogo == data::CatalogoNube::Conceptos;
    dxDBGridCloud->addColumn(QStringLiteral("Código"),
        conceptos ? QStringLiteral("ID") : QStringLiteral("CODIGO"), f.twips(1200));
    dxDBGridCloud->addColumn(QStringLiteral("Descripción"),
        conceptos ? QStringLiteral("NOMBRE") : QStringLiteral("DESCRIPCION"), f.twips(4800));
    auto tecla = [&](const char *nombre, const char *texto, int left) {
        auto *b = new TouchButton(QLatin1String(nombre), QString::fromUtf8(texto), this);
        f.placeTwips(b, left, 4320, 1500, 600);
        return b;
    };
    Command5 = tecla("Command5", "▲", 120);
    Command4 = tecla("Command4", "▼", 1740);
    Command6 = tecla("Command6", "Cerrar", 4980);
    connect(Command4, &TouchButton::activated, this, [this] { Command4_Click(); });
    connect(Command5, &TouchButton::activated, this, [this] { Command5_Click(); });
    connect(Command6, &TouchButton::activated, this, [this] { Command6_Click(); });
    f.placeTwips(this, 2400, 1800, 6600, 5100);
    hide();
}

bool MarcoNube::consulta()
{
    if (!hotel::nube::ConsultaCatalogoNube(m_catalogo))
        return false;
    raise();
    show();
    Adodc1->setSource(data::FuenteCatalogoNube(m_catalogo));
    if (const Status s = Adodc1->refresh(); !s.ok())
        common::MuestraFallo({}, s.error(), QStringLiteral("Error: ") + s.code());
    return true;
}

void MarcoNube::Command4_Click()
{
    Adodc1->siguienteLista();
}

void MarcoNube::Command5_Click()
{
    Adodc1->anteriorLista();
}

void MarcoNube::Command6_Click()
{
    if (alCerrar)
        alCerrar();
    hide();
}

} // namespace kuz::maintenance
