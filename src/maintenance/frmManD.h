#pragma once

#include "data/departamentos/FichaDepartamento.h"
#include "maintenance/MarcoNube.h"
#include "maintenance/VentanaMantenimiento.h"
#include "platform/forms/BoundGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/RecordSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>

#include <array>

#include <functional>

namespace kuz::maintenance {

// The departments (sales outlets): browsed, created, changed on four tabs and deleted.
class frmManD : public platform::Form
{
    Q_OBJECT
public:
    frmManD();

    static void muestraModal(platform::Form *llamador);

    platform::RecordSet *Data1;
    platform::BoundGrid *dxDBGrid2;
    QFrame *cGrid, *cFicha;
    QGroupBox *cFPrecios;
    platform::Label *cModo;
    QTabWidget *SSTab1;
    platform::TouchButton *bArribaM, *bAbajoM, *bAlta, *bModificar, *bEliminar, *bCerrar;
    platform::TouchButton *bAceptar, *bCancelar;
    platform::TouchButton *bNum, *bAlfa, *bNumIVA, *bImpresoras, *bCopiasZ, *btnPMS, *bCopiar,
        *Command3;

    // "P. Generales"
    platform::Label *Label1, *Label2, *Label7;
    platform::TextField *cCódigo, *cDescripción, *cIVA;
    std::array<QRadioButton *, 2> bIVA {};
    QComboBox *cMoneda, *cMonedaDestino;
    platform::TextField *cContador, *cSerieFS, *cContadorAbono, *cSerieFR, *cPreFac;
    platform::TextField *cCódigoFrontM, *cCódigoFrontT, *cCódigoFrontN, *cCódigoFrontTips;
    platform::TextField *txtnPretickets;
    // cImp1..cImp11, by number (index 0 unused).
    std::array<platform::Label *, 12> cImp {};
    QCheckBox *cLaser, *cImp2DptoLaser;
    std::array<platform::TextField *, 3> CPrecios {};

    // "Parametros Varios"
    QCheckBox *cEnvioFrontIva, *cImpDetalleTicket, *cFormato, *cDobleImp, *bForzar, *NoXZ, *cAllInc;
    platform::TextField *txtLogoInicio, *nCopiasZ;
    QGroupBox *frameParametros;
    platform::TextField *cContadorMesa, *nCopiasComanda;
    QCheckBox *cAñadeServ, *cCargaServicioPorcen;
    platform::Label *labelCodFAmilia, *labelCodArt;
    platform::TextField *cCodFamilia, *cCodArticulo, *cValorPorcentaje;

    // "Parametros Turno"
    QCheckBox *cActivaPlano, *cTarifasDptos, *cCalculoMP, *cSelecTarifas, *PedirCodigoBarras,
        *cPreguntaPersona, *cTraspDptoAlmacen, *cActivaTarifaTurnos;
    platform::Label *cDptoAlmacen, *cDescDptoAlmacen;
    platform::TextField *txtDesdeM, *txtHastaM, *txtDesdeT, *txtHastaT, *txtDesdeN, *txtHastaN;

    // "Ofertas"
    QCheckBox *cOfertas;
    QComboBox *cmbListOfertas;
    platform::TextField *IdOferta, *cInicioOferta, *cFinOferta;
    QDateEdit *cFechaInicio, *cFechaFin;

    // The copy frame: payment methods and waiters of the department picked here copied into
    // the one shown.
    QGroupBox *fCopiaDatos;
    platform::Label *cCodDptoIni, *cDptoIni;
    platform::TouchButton *bDptoIni, *bCopiaFP, *Command2;
    // The cloud PMS's service concepts, fetched by btnPMS.
    MarcoNube *frCLOUD;

    // The kitchen settings the printer dialog edits.
    std::array<int, 5> nCopiasCocina { 1, 1, 1, 1, 1 };
    std::array<int, 6> PitidoCocina {};
    bool cResaltaImpCocina = false;

    VentanaMantenimiento &ficha() { return *m_ficha; }

    void MuestraModo(bool edita);
    void LimpiaFicha();
    void MuestraDepartamento();
    void bArribaM_Click();
    void bAbajoM_Click();
    void bAlta_Click();
    void bModificar_Click();
    void bEliminar_Click();
    void bAceptar_Click();
    void bCancelar_Click();
    void bCerrar_Click();
    void txtLogoInicio_Click();
    void bImpresoras_Click();
    void bCopiar_Click();
    void bCopiaFP_Click();

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The card from one department's columns by name; an invalid value is a Null column.
    void muestraFicha(const std::function<QVariant(const char *)> &v);
    void construyeLista();
    void construyeGenerales(QWidget *pagina);
    void construyeVarios(QWidget *pagina);
    void construyeTurno(QWidget *pagina);
    void construyeOfertas(QWidget *pagina);
    void construyeCopia();
    void cargaListas();
    void relee();
    void IdOferta_Change();
    void cmbListOfertas_Click();
    void cAñadeServ_Click();
    // The boxes the save reads, by column and by how it converts them.
    std::vector<std::pair<const char *, QWidget *>> cajasTexto() const;
    std::vector<std::pair<const char *, QWidget *>> cajasNumero() const;
    std::vector<std::pair<const char *, QWidget *>> cajasMarca() const;
    std::vector<std::pair<const char *, QWidget *>> cajasHora() const;
    // Every column the save writes, with what the card shows for it.
    std::vector<CampoFicha> camposFicha();
    data::ContadoresDepartamento m_contadores;
    VentanaMantenimiento *m_ficha = nullptr;
};

} // namespace kuz::maintenance
