/* xclient: a window of the test's own and the server's saver state, for the
 * screen hack's and the idle timer's tests.
 *   xclient window X Y W H   maps a plain window with a white background at
 *                            X,Y of size WxH, prints its id ("0x..."), and keeps
 *                            it until killed (the window goes with the client).
 *   xclient saver            XScreenSaverQueryInfo: prints "state=on", "off"
 *                            or "disabled".
 */
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char **argv) {
    Display *d = XOpenDisplay(NULL);
    if (!d) { fprintf(stderr, "xclient: cannot open display\n"); return 1; }
    if (argc == 6 && !strcmp(argv[1], "window")) {
        XSetWindowAttributes a;
        a.background_pixel = WhitePixel(d, DefaultScreen(d));
        a.override_redirect = True;
        Window w = XCreateWindow(d, DefaultRootWindow(d), atoi(argv[2]), atoi(argv[3]),
                                 (unsigned)atoi(argv[4]), (unsigned)atoi(argv[5]), 0, CopyFromParent, InputOutput,
                                 CopyFromParent, CWBackPixel | CWOverrideRedirect, &a);
        XMapWindow(d, w);
        XSync(d, False);
        printf("0x%lx\n", (unsigned long)w);
        fflush(stdout);
        for (;;) pause();
    }
    if (argc == 2 && !strcmp(argv[1], "saver")) {
        int ev, er;
        if (!XScreenSaverQueryExtension(d, &ev, &er)) { fprintf(stderr, "xclient: no MIT-SCREEN-SAVER\n"); return 1; }
        XScreenSaverInfo *info = XScreenSaverAllocInfo();
        XScreenSaverQueryInfo(d, DefaultRootWindow(d), info);
        printf("state=%s\n", info->state == ScreenSaverOn ? "on" : info->state == ScreenSaverOff ? "off" : "disabled");
        XFree(info);
        return 0;
    }
    fprintf(stderr, "usage: xclient window X Y W H | xclient saver\n");
    return 2;
}
