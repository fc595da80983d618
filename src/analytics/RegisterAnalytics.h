#pragma once

/// Registers the analytics and social-network components with the content system (idempotent).
void RegisterAnalyticsTypes();
