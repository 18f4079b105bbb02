#pragma once

#include "data/hotel/CatalogosNube.h"
#include "platform/forms/BoundGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/RecordSet.h"

#include <QGroupBox>

#include <functional>

namespace kuz::maintenance {

// The browse frame of a cloud PMS catalogue (`frCLOUD`): a fetch fills the local table and
// opens the frame on its rows; next, previous, and a close key that may take the current row.
class MarcoNube : public QGroupBox
{
    Q_OBJECT
public:
    MarcoNube(const platform::Form &ventana, data::CatalogoNube catalogo, QWidget *padre);

    platform::RecordSet *Adodc1;
    platform::BoundGrid *dxDBGridCloud;
    platform::TouchButton *Command4, *Command5, *Command6;
    // Run by Command6 before the frame hides, with the grid on its current row.
    std::function<void()> alCerrar;

    // Asks the hotel for the catalogue; on an answer the frame opens on the new rows, the first
    // one current. Otherwise the notice is shown and the frame stays as it was.
    bool consulta();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();

private:
    data::CatalogoNube m_catalogo;
};

} // namespace kuz::maintenance
