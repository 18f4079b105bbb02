#pragma once

#include "platform/forms/BoundGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/RecordSet.h"

#include <QGroupBox>
#include <QSqlRecord>
#include <QVariantMap>

#include <array>

namespace kuz::maintenance {

class VentanaMantenimiento;

// "Configuración de la Impresora": the control-code profile of one printer in one department
// (a row of Impresoras), or the generic one for a printer that has none. Opened by name from
// the printer picker, which sets nDpto and cImpresora first.
class frmPrn : public platform::Form
{
    Q_OBJECT
    Q_PROPERTY(int nDpto MEMBER nDpto)
    Q_PROPERTY(QString cImpresora MEMBER cImpresora)
public:
    frmPrn();

    bool lCarga = false; // the search for the profile has still to run
    QString cImpresora;
    int nDpto = 0;

    QGroupBox *fFicha;
    platform::Label *lblImp;
    platform::TextField *txtIni;
    platform::TextField *txtTamaño;
    platform::TextField *txtCorte;
    std::array<platform::TextField *, 5> txtCabe {};
    platform::TextField *txtSlip;
    platform::TextField *txtNegON;
    platform::TextField *txtDAnON;
    platform::TextField *txtDAnOFF;
    platform::TextField *txtDAlON;
    platform::TextField *txtDAlOFF;
    platform::TextField *txtLíneas;
    platform::TextField *txtCopias;
    platform::TextField *txtlogo;
    platform::TextField *txtGracias;
    std::vector<platform::Label *> Label1; // the fields' captions

    QGroupBox *fImpresoras;
    platform::BoundGrid *grdImpresoras;
    platform::TouchButton *Command1;
    platform::TouchButton *Command2;

    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;
    platform::TouchButton *bEliminar;
    platform::TouchButton *bCopiar;
    platform::TouchButton *bCerrar;

    // Whether a profile row is loaded (found, or the generic one just stored).
    bool perfilCargado() const { return m_cargado; }

    static void registra();

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Campo
    {
        const char *columna;
        platform::TextField *campo;
    };
    std::vector<Campo> campos() const;

    void buscaPerfil();
    bool cargaFila(const QSqlRecord &fila);
    // The row of the profile edited, loaded: the change starts from it.
    void cargaPerfil(const QSqlRecord &fila);
    void habilita(bool cargado);
    void bAceptar_Click();
    void bEliminar_Click();
    void bCopiar_Click();
    void Command1_Click();
    void abreTeclado(platform::TextField *campo);
    void falloBd(const QString &error);

    platform::RecordSet m_lista;
    bool m_cargado = false;
    // What each field showed when the row was loaded or copied, so an untouched Null stays
    // Null, and the columns without a field (carried over by a copy).
    QVariantMap m_leidos;
    // The profile's row as loaded, key included, and the guard of its change against another
    // terminal's.
    QSqlRecord m_perfil;
    VentanaMantenimiento *m_ficha = nullptr;
};

} // namespace kuz::maintenance
