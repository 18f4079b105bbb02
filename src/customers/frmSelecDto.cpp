#include "customers/frmSelecDto.h"

#include "common/Avisos.h"
#include "common/EstadoVentas.h"
#include "common/Numeros.h"
#include "terminal/Globals.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

namespace kuz::customers {

using namespace platform;

namespace {

const QString kTitulo = QStringLiteral("Seleccionar Artículos sin Descuento...");

// The mark's box, centred in its cell and large enough for a finger to see it.
class DelegadoMarca : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        const QStyle *style = o.widget ? o.widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &o, painter, o.widget);
        QStyleOptionViewItem caja = o;
        const int lado = qMin(22, qMin(o.rect.width(), o.rect.height()) - 4);
        caja.rect = QRect(0, 0, lado, lado);
        caja.rect.moveCenter(o.rect.center());
        caja.state = (o.state & ~QStyle::State_HasFocus)
            | (o.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &caja, painter, o.widget);
    }
};

} // namespace

Result<std::vector<LineaSinDto>> LineasSinDto(Db &db, int departamento, const QString &mesa)
{
    const auto filas
        = db.query(QStringLiteral("SELECT ID, Secuencia, Desc2, Unidades, Importe, NoAplicaDto "
                                  "FROM cTiraAbierta WHERE Departamento = ? AND Mesa = ? "
                                  "ORDER BY Secuencia, ID"),
            { departamento, mesa });
    if (!filas.ok())
        return Result<std::vector<LineaSinDto>>::failureOf(filas);
    std::vector<LineaSinDto> lineas;
    for (const auto &r : *filas) {
        LineaSinDto l;
        l.id = r.value(0).toLongLong();
        l.secuencia = r.value(1).toInt();
        l.descripcion = r.value(2).toString();
        l.unidades = r.value(3).toDouble();
        l.importe = Importe::fromVariant(r.value(4), Importe()).valueOr(Importe());
        l.noAplicaDto = r.value(5).toInt() != 0;
        lineas.push_back(std::move(l));
    }
    return lineas;
}

Result<bool> GrabaNoAplicaDto(Db &db, qint64 id, int departamento, const QString &mesa, bool marca)
{
    const auto n = db.exec(QStringLiteral("UPDATE TiraAbierta SET NoAplicaDto = ? "
                                          "WHERE ID = ? AND Departamento = ? AND Mesa = ?"),
        { marca ? 1 : 0, id, departamento, mesa });
    if (!n.ok())
        return Result<bool>::failureOf(n);
    return *n > 0;
}

ModeloSinDto::ModeloSinDto(QObject *parent)
    : QAbstractTableModel(parent)
{ }

void ModeloSinDto::ponLineas(std::vector<LineaSinDto> lineas)
{
    beginResetModel();
    m_lineas = std::move(lineas);
    m_marcas.clear();
    for (const auto &l : m_lineas)
        m_marcas.push_back(l.noAplicaDto);
    endResetModel();
}

bool ModeloSinDto::marca(int fila) const
{
    return m_marcas.at(size_t(fila)) != 0;
}

bool ModeloSinDto::pendiente(int fila) const
{
    return marca(fila) != m_lineas.at(size_t(fila)).noAplicaDto;
}

void ModeloSinDto::ponMarca(int fila, bool marca)
{
    m_marcas.at(size_t(fila)) = marca;
    const QModelIndex i = index(fila, Marca);
    emit dataChanged(i, i, { Qt::CheckStateRole });
}

void ModeloSinDto::guardada(int fila)
{
    m_lineas.at(size_t(fila)).noAplicaDto = marca(fila);
}

int ModeloSinDto::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lineas.size());
}

int ModeloSinDto::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Columnas;
}

QVariant ModeloSinDto::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const LineaSinDto &l = m_lineas[size_t(index.row())];
    if (index.column() == Marca)
        return role == Qt::CheckStateRole
            ? QVariant(marca(index.row()) ? Qt::Checked : Qt::Unchecked)
            : QVariant();
    if (role == Qt::TextAlignmentRole)
        return int(index.column() == Descripcion ? Qt::AlignLeft | Qt::AlignVCenter
                                                 : Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Secuencia:
        return l.secuencia;
    case Descripcion:
        return l.descripcion;
    case Unidades: {
        // Weighed goods with their decimals, no trailing zeros: "2", "0,5".
        QString u = common::FormatoComa(l.unidades, 3);
        while (u.endsWith(u'0') && u.contains(u','))
            u.chop(1);
        if (u.endsWith(u','))
            u.chop(1);
        return u;
    }
    case Importe:
        return l.importe.toString(2);
    default:
        return {};
    }
}

QVariant ModeloSinDto::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Marca:
        return QStringLiteral("No Aplicar Dto");
    case Secuencia:
        return QStringLiteral("Sec.");
    case Descripcion:
        return QStringLiteral("Descripcion");
    case Unidades:
        return QStringLiteral("Uni.");
    case Importe:
        return QStringLiteral("Importe");
    default:
        return {};
    }
}

Qt::ItemFlags ModeloSinDto::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The mark changes through the dialog, on a tap anywhere in its cell (touch screens), not
    // only on the small box. The description too is only shown: a typed text would have no line
    // column to land in.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return f;
}

frmSelecDto::frmSelecDto()
    : Form(QStringLiteral("frmSelecDto"))
{
    setWindowTitle(kTitulo);
    setWindowFlags(
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeTwips(10800, 7200);

    lineas = new ModeloSinDto(this);
    DataGrid1 = new QTableView(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setModel(lineas);
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid1->verticalHeader()->hide();
    DataGrid1->verticalHeader()->setDefaultSectionSize(36);
    QFont f = DataGrid1->font();
    f.setPointSize(12);
    DataGrid1->setFont(f);
    placeTwips(DataGrid1, 120, 120, 9240, 5520);
    const int anchos[] = { 1800, 900, 3840, 900, 1500 };
    for (int c = 0; c < ModeloSinDto::Columnas; ++c)
        DataGrid1->setColumnWidth(c, twips(anchos[c]));
    DataGrid1->horizontalHeader()->setStretchLastSection(true);
    DataGrid1->setItemDelegateForColumn(ModeloSinDto::Marca, new DelegadoMarca(DataGrid1));

    bArriba = new TouchButton(QStringLiteral("bArriba"), QStringLiteral("▲"), this);
    bArriba->setToolTip(QStringLiteral("Apunte anterior"));
    placeTwips(bArriba, 9480, 120, 1200, 1320);
    bAbajo = new TouchButton(QStringLiteral("bAbajo"), QStringLiteral("▼"), this);
    bAbajo->setToolTip(QStringLiteral("Apunte siguiente"));
    placeTwips(bAbajo, 9480, 4320, 1200, 1320);
    QFont flecha = bArriba->font();
    flecha.setPointSize(20);
    bArriba->setFont(flecha);
    bAbajo->setFont(flecha);
    bArriba->setEnabled(false);
    bAbajo->setEnabled(false);

    Command1 = new TouchButton(QStringLiteral("Command1"),
        QStringLiteral("Aplicar Descuentos a los Artículos No Seleccionados"), this);
    placeTwips(Command1, 120, 5820, 10560, 1200);
    QFont grande = Command1->font();
    grande.setPointSize(14);
    grande.setBold(true);
    Command1->setFont(grande);

    connect(bArriba, &TouchButton::activated, this, &frmSelecDto::bArriba_Click);
    connect(bAbajo, &TouchButton::activated, this, &frmSelecDto::bAbajo_Click);
    connect(Command1, &TouchButton::activated, this, &frmSelecDto::Command1_Click);
    connect(DataGrid1, &QTableView::clicked, this, [this](const QModelIndex &i) {
        if (i.column() == ModeloSinDto::Marca)
            cambiaMarca(i.row());
    });
    DataGrid1->installEventFilter(this);
    connect(DataGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &frmSelecDto::filaCambiada);
}

int frmSelecDto::filaActual() const
{
    const QModelIndex i = DataGrid1->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void frmSelecDto::cambiaMarca(int fila)
{
    if (fila >= 0 && fila < lineas->rowCount())
        lineas->ponMarca(fila, !lineas->marca(fila));
}

bool frmSelecDto::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DataGrid1 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        cambiaMarca(filaActual());
        return true;
    }
    return Form::eventFilter(watched, event);
}

void frmSelecDto::onLoad()
{
    m_departamento = common::DptoVentas().trimmed().toInt();
    m_mesa = common::MesaVentas();
    carga();
}

void frmSelecDto::onActivate()
{
    if (callerName() == QLatin1String("fKUZ"))
        common::PausaFocoVentas();
}

void frmSelecDto::carga(qint64 id)
{
    const auto l = LineasSinDto(terminal::ConexionBD(), m_departamento, m_mesa);
    if (common::AvisaLecturaFallida(l, "las líneas de la mesa", kTitulo))
        return;
    m_recargando = true;
    lineas->ponLineas(*l);
    int fila = 0;
    for (int i = 0; i < lineas->rowCount(); ++i) {
        if (lineas->lineas()[size_t(i)].id == id)
            fila = i;
    }
    if (lineas->rowCount() > 0)
        DataGrid1->setCurrentIndex(lineas->index(fila, ModeloSinDto::Marca));
    m_recargando = false;
    const bool hay = lineas->rowCount() > 0;
    bArriba->setEnabled(hay);
    bAbajo->setEnabled(hay);
}

void frmSelecDto::vaAFila(int fila)
{
    if (fila < 0 || fila >= lineas->rowCount())
        return;
    DataGrid1->setCurrentIndex(lineas->index(fila, DataGrid1->currentIndex().column()));
}

void frmSelecDto::bArriba_Click()
{
    vaAFila(filaActual() - 1);
}

void frmSelecDto::bAbajo_Click()
{
    vaAFila(filaActual() + 1);
}

frmSelecDto::Grabado frmSelecDto::grabaFila(int fila)
{
    if (fila < 0 || fila >= lineas->rowCount() || !lineas->pendiente(fila))
        return Grabado::Hecho;
    const LineaSinDto &l = lineas->lineas()[size_t(fila)];
    const auto hecho = GrabaNoAplicaDto(
        terminal::ConexionBD(), l.id, m_departamento, m_mesa, lineas->marca(fila));
    if (!hecho.ok()) {
        // The tick stays on screen, to be written on the next move or on Command1.
        common::MuestraFallo(QStringLiteral("No se ha podido guardar la marca de la línea:"),
            hecho.error(), kTitulo);
        return Grabado::Fallo;
    }
    if (!*hecho) {
        common::MuestraAviso(QStringLiteral("La línea %1 ya no está en la mesa; se vuelven a "
                                            "leer sus líneas.")
                                 .arg(l.secuencia),
            kTitulo, QStringLiteral("Falso"));
        return Grabado::Ausente;
    }
    lineas->guardada(fila);
    return Grabado::Hecho;
}

frmSelecDto::Grabado frmSelecDto::grabaPendientes(int excepto)
{
    for (int fila = 0; fila < lineas->rowCount(); ++fila) {
        if (fila == excepto)
            continue;
        const Grabado g = grabaFila(fila);
        if (g != Grabado::Hecho)
            return g;
    }
    return Grabado::Hecho;
}

void frmSelecDto::filaCambiada(const QModelIndex &actual, const QModelIndex &anterior)
{
    if (m_recargando || !anterior.isValid() || actual.row() == anterior.row())
        return;
    if (grabaPendientes(actual.row()) != Grabado::Ausente)
        return;
    // The line left is gone: what the table holds now is shown, on the line moved to. Not
    // from inside the view's own move.
    const qint64 destino = actual.isValid() ? lineas->lineas()[size_t(actual.row())].id : 0;
    QMetaObject::invokeMethod(
        this, [this, destino] { carga(destino); }, Qt::QueuedConnection);
}

void frmSelecDto::Command1_Click()
{
    switch (grabaPendientes(-1)) {
    case Grabado::Hecho:
        accept();
        break;
    case Grabado::Ausente:
        carga();
        break;
    case Grabado::Fallo:
        break;
    }
}

} // namespace kuz::customers
