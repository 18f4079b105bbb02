#pragma once

#include "platform/core/Result.h"

#include <QString>

// The cloud side of the rooms: the cloud PMS's folio lookups and folio lists, and the room-list
// service, each read into the room cache PMS_LOBHABIT that the room readers then read.
namespace kuz::hotel::nube {

// A room (by room code) or a folio (by folio code) looked up in the cloud PMS, its row written
// into the cache: the guest and reservation answer, kHabitacionLibre or kHabitacionInexistente.
// Never an error towards the caller: the lookup tells its own failures.
platform::Result<QString> ConsultaHabitacionPMSCloud(const QString &habitacion, int IdDepartamento);
platform::Result<QString> ConsultaFolioPMSCloud(const QString &folio, int IdDepartamento);

// The text's bytes in the terminal's ANSI code page, in standard Base64 on one line: the
// credential of a ready-made Basic authorization.
QString CodificaBase64(const QString &texto);

// The whole cache rebuilt from the cloud PMS's folio list; tells its own failures.
void ActualizaHabitacionesPMS();

// The occupied-rooms dialog's loaders, one per source: the cache rebuilt from the cloud PMS, from
// its second address, or from the room-list service. Each tells its own failures; a failure that
// ends one keeps the previous list.
void CargaFoliosPMSCloud();
void CargaFoliosPMSCloudFijo();
// The room-list service's loader tells only a refusal and the service's own error; a request
// that gets no answer, a reply it cannot read and a cache it cannot write end it and come back,
// for the dialog to tell. The list stays as it was.
platform::Status CargaHabitacionesPMSOracle();
// The code of a failure whose cause is the service's HTTPS certificate check.
inline const QString kFalloSeguridadHttps = QStringLiteral("80072F8F");

} // namespace kuz::hotel::nube
