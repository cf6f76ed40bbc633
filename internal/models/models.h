#pragma once
// All model records.
#include "internal/models/index.h"
#include "internal/models/ingest.h"
#include "internal/models/json.h"
#include "internal/models/objects.h"
#include "internal/models/pravine.h"
#include "internal/models/security.h"
#include "internal/models/types.h"
