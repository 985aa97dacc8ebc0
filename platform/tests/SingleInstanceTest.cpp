// Named mutexes and the search for a window by its class.
#include <platform/CWnd.h>
#include <platform/Handle.h>
#include <platform/MessageQueue.h>
#include <platform/SingleInstance.h>
#include <platform/Window.h>

#include <gtest/gtest.h>

TEST(SingleInstance, MutexNameIsTakenUntilItsLastHandleCloses)
{
    HANDLE first = CreateMutex(nullptr, TRUE, "Firma_Spiel_1_Default");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE second = CreateMutex(nullptr, TRUE, "firma_spiel_1_default");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(first);
    HANDLE third = CreateMutex(nullptr, TRUE, "Firma_Spiel_1_Default");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(second);
    CloseHandle(third);
    HANDLE fresh = CreateMutex(nullptr, TRUE, "Firma_Spiel_1_Default");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    CloseHandle(fresh);

    HANDLE unnamed = CreateMutex(nullptr, FALSE, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE unnamedToo = CreateMutex(nullptr, FALSE, "");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    CloseHandle(unnamed);
    CloseHandle(unnamedToo);
}

TEST(SingleInstance, FindWindowMatchesTopLevelWindowsOfTheClass)
{
    WNDCLASS wndClass{};
    wndClass.lpfnWndProc = DefWindowProc;
    wndClass.lpszClassName = "Suchklasse";
    ASSERT_TRUE(AfxRegisterClass(&wndClass));
    EXPECT_EQ(FindWindow("Suchklasse", nullptr), nullptr);

    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, "Suchklasse", "Haupt", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    CWnd child;
    ASSERT_TRUE(child.CreateEx(0, "Suchklasse", "Kind", WS_CHILD, 0, 0, 5, 5, main.GetSafeHwnd(), nullptr));
    EXPECT_EQ(FindWindow("SUCHKLASSE", nullptr), main.GetSafeHwnd());
    EXPECT_EQ(FindWindow("Suchklasse", "Haupt"), main.GetSafeHwnd());
    EXPECT_EQ(FindWindow("Suchklasse", "Kind"), nullptr);
    EXPECT_EQ(FindWindow(nullptr, "Haupt"), nullptr);
    child.DestroyWindow();
    main.DestroyWindow();
    EXPECT_EQ(FindWindow("Suchklasse", nullptr), nullptr);
}
