/*
 * Registers each identifier string under its member's exact spelling, INTERTITIAL included, so
 * values stored under these names reach the right member.
 */
#include "Ads_Scripts/AdmobId.h"

ENGINE_REGISTER_RECORD(AdmobId) {
    t.Field("ADMOB_APP_ID", &AdmobId::ADMOB_APP_ID);
    t.Field("ADMOB_BANNER_AD_ID", &AdmobId::ADMOB_BANNER_AD_ID);
    t.Field("ADMOB_INTERTITIAL_AD_ID", &AdmobId::ADMOB_INTERTITIAL_AD_ID);
    t.Field("ADMOB_AppOpen_AD_ID", &AdmobId::ADMOB_AppOpen_AD_ID);
    t.Field("ADMOB_AppOpen_AD_ID2", &AdmobId::ADMOB_AppOpen_AD_ID2);
    t.Field("ADMOB_AppOpen_AD_ID3", &AdmobId::ADMOB_AppOpen_AD_ID3);
}
