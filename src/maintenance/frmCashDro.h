#pragma once

#include "charging/CajonCashDro.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QGroupBox>

namespace kuz::maintenance {

// The cash machine's web service tried operation by operation, outside any sale. Each click
// runs its requests through the service the charging uses; the test sale's wait for the end of
// its operation asks once a second, is bounded and can be given up.
class frmCashDro : public platform::Form
{
    Q_OBJECT
public:
    frmCashDro();

    platform::TouchButton *Command1;
    platform::TouchButton *Command2;
    platform::TouchButton *Command3;
    platform::TouchButton *Command4;
    platform::TouchButton *Command5;
    platform::TouchButton *Command6;
    platform::TouchButton *Command7;
    platform::TouchButton *bCancelaEspera;
    platform::TouchButton *bSalir;
    platform::TextField *nOperacion;
    platform::TextField *txtResultado;
    QGroupBox *Frame1;
    platform::Label *lIp;
    platform::Label *lUser;
    platform::Label *lPassword;
    platform::Label *lPosID;
    // Ticks once a second while the test sale waits for its operation to finish.
    platform::FormTimer *tEspera;

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void tEspera_Timer();
    void bCancelaEspera_Click();

    bool esperando() const { return tEspera->enabled(); }

    static void muestraModal(QWidget *frm);

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    struct Respuesta;
    // One request; where `resultado`, txtResultado shows its status or why none came.
    Respuesta pide(const QString &operacion, const charging::ServicioWebCashDro::Claves &claves,
        bool resultado);
    void cajaRespuesta(const Respuesta &r);
    void terminaEspera();
    // Cancels the test sale's operation at the machine.
    void cancelaEnMaquina();
    void dejaLaEspera();

    charging::ServicioWebCashDro m_servicio;
    qint64 m_operacion = 0;
    int m_esperaRestante = 0;
    int m_esperaMaxima = 120;
};

} // namespace kuz::maintenance
