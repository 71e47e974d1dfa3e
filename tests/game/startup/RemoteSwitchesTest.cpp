#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Ads_Scripts/RemoteConfigurationSetting.h"
#include "platform/core/TypeInfo.h"

using namespace engine;

namespace {

// The fetch to come goes by the table: it must hold every switch once, under its field's name,
// and leave out of the fetch exactly the two that keep their scene values.
TEST(RemoteSwitches, TheTableHoldsEverySwitchOnceAndMarksTheTwoNeverFetched) {
    auto setting = std::make_shared<RemoteConfigurationSetting>();
    const TypeInfo& type = RemoteConfigurationSetting::StaticType();
    void* self = type.Self(setting.get());

    std::vector<std::string> tableOrder, notFetched;
    int fetchedBools = 0;
    for (const auto& s : kRemoteSwitches) {
        SCOPED_TRACE(s.key);
        tableOrder.push_back(s.key);
        const FieldInfo* f = type.FindField(s.key);
        ASSERT_NE(f, nullptr) << "the key is the field's name";
        EXPECT_EQ(f->address(self), &(setting.get()->*s.field));
        EXPECT_FALSE(setting.get()->*s.field);
        if (s.fetched) ++fetchedBools;
        else notFetched.push_back(s.key);
    }
    for (const auto& n : kRemoteNumbers) {
        tableOrder.push_back(n.key);
        EXPECT_TRUE(n.fetched) << n.key;
        EXPECT_EQ(type.FindField(n.key)->address(self), &(setting.get()->*n.field));
    }
    EXPECT_EQ(fetchedBools, 49);
    EXPECT_EQ(notFetched, (std::vector<std::string>{"AdBannerAdaptive", "AdmobRevenueEvent"}));

    // Every registered switch is in the table, in the order the class declares them.
    std::vector<std::string> registered;
    for (const FieldInfo& f : type.OwnFields())
        if (f.name != "adsManager") registered.push_back(f.name);
    EXPECT_EQ(registered, tableOrder);
    EXPECT_EQ(std::set<std::string>(tableOrder.begin(), tableOrder.end()).size(), tableOrder.size()) << "each once";
    EXPECT_EQ(tableOrder.size(), 52u);
}

}  // namespace
