#pragma once

#include "platform/core/Result.h"
#include "platform/forms/BoundGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/RecordSet.h"

#include <QFrame>
#include <QLabel>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace kuz::charging {

// "Consulta de Habitaciones Ocupadas": the occupied rooms (or the hotel's folios) listed,
// narrowed by room and by guest, with the detail of the current row; OK hands the first column
// of the current row to the caller's control (oControl), except when the caller is the sales
// screen, whose opening is a consultation only. The source is chosen once, at load.
class frmConsulta : public platform::Form
{
    Q_OBJECT
public:
    frmConsulta();
    ~frmConsulta() override;

    enum class Modo {
        SQL, // the hotel database's folio list, one request per opening
        Fichero, // the front office's room file LobHabit
        Cache, // the room cache PMS_LOBHABIT, refilled first by at most one loader
    };
    // The source the settings choose now.
    static Modo modoActual();
    Modo modo() const { return m_modo; }

    int IdPeticion = 0; // the request of the SQL mode; 0 when none is held
    int longHab = 0; // characters of the room in a key-card read (room-file mode only)

    platform::Label *cModo;
    QLabel *Label1; // "Nombre:"
    QLabel *Label2; // "Hab:"
    platform::TextField *cBuscaHab;
    platform::TextField *cBuscaNom;
    platform::Label *txtZoom;
    platform::RecordSet *Data1;
    QFrame *cGrid;
    platform::BoundGrid *DBGrid1; // SQL mode
    platform::BoundGrid *dxDBGrid2; // room file and room cache
    platform::ToggleButton *SSRibbon1;
    platform::ToggleButton *SSRibbon2;
    QFrame *pConsulta;
    platform::TouchButton *bAceptar2;
    platform::TouchButton *bCancelar2;
    platform::TouchButton *bArribaM;
    platform::TouchButton *bAbajoM;

    void cBuscaHab_Change();
    // A character key reaching the room box, before it changes the box.
    void cBuscaHab_KeyPress();
    void cBuscaHab_Click();
    void cBuscaNom_Change();
    void cBuscaNom_Click();
    void SSRibbon1_Click(bool pulsado);
    void SSRibbon2_Click();
    void bArribaM_Click();
    void bAbajoM_Click();
    void bAceptar2_Click();
    void bCancelar2_Click();

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Filtro { Ninguno, Habitacion, Nombre, Reserva };
    enum class Orden { Folio, FolioDesc, Nombre, Habitacion, HabitacionNombre };
    struct Lista
    {
        Filtro filtro = Filtro::Ninguno;
        QString texto;
        Orden orden = Orden::Folio;
    };

    platform::Status cargaLista();

    // The load's failure: the privileges notice for a refused certificate, else the error.

    void avisaFalloCarga(const platform::Status &st);
    platform::Status leeFichero();
    platform::Status muestra(const Lista &lista);
    platform::Status muestraFichero(const Lista &lista);
    // The list a search sets: by folio code or by name in the SQL mode, by the room table's
    // room or name otherwise.
    Lista busqueda(Filtro filtro, const QString &texto) const;
    void muestraOAvisa(const Lista &lista);
    void escribeDetalle();
    QString detalleSQL() const;
    QString detalleHabitacion() const;
    void liberaPeticion();
    void ajustaPantalla();

    Modo m_modo = Modo::Cache;
    bool m_externo = false;
    bool m_cargado = false;
    // The room file as read at load: its field names and every record not deleted.
    QStringList m_campos;
    std::vector<QVariantList> m_registros;
};

// The charging window's room-consultation key opens this dialog.
void registraConsulta();

} // namespace kuz::charging
