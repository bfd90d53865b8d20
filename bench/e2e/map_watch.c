/* Times a start as a person sees it, for launcher_start.sh:
 *
 *   map_watch TITLE TIMEOUT_MS COMMAND [ARGS...]
 *       starts COMMAND (in a session of its own) and waits until a window
 *       titled TITLE is managed by the window manager and viewable; prints
 *       "MILLISECONDS PID", the time from just before the fork to then and
 *       the started process, and leaves that process running.
 *
 * Why from outside: the launcher execs the program, so no clock inside
 * either sees the whole start. The window manager lists a window in
 * _NET_CLIENT_LIST once it has taken it on, and maps its frame on the root
 * window; both reach this program as events on the root window, so it looks
 * as soon as something changes, without polling.
 */
#define _POSIX_C_SOURCE 200809L

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int titled(Display *display, Window window, const char *title)
{
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom net_name = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = NULL;
    int same = 0;
    if (XGetWindowProperty(display, window, net_name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        same = strcmp((const char *)data, title) == 0;
        XFree(data);
        return same;
    }
    XTextProperty name;
    if (XGetWMName(display, window, &name) && name.value) {
        same = strcmp((const char *)name.value, title) == 0;
        XFree(name.value);
    }
    return same;
}

static int window_there(Display *display, const char *title)
{
    Atom list = XInternAtom(display, "_NET_CLIENT_LIST", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = NULL;
    if (XGetWindowProperty(display, DefaultRootWindow(display), list, 0, 4096, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) != Success ||
        !data)
        return 0;
    const Window *windows = (const Window *)data;
    int found = 0;
    for (unsigned long i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        found = titled(display, windows[i], title) && XGetWindowAttributes(display, windows[i], &attributes) &&
                attributes.map_state == IsViewable;
    }
    XFree(data);
    return found;
}

static int ignore_errors(Display *display, XErrorEvent *error)
{
    (void)display;
    (void)error; /* a window that went away while we looked at it */
    return 0;
}

int main(int argc, char **argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: map_watch TITLE TIMEOUT_MS COMMAND [ARGS...]\n");
        return 2;
    }
    const char *title = argv[1];
    const double timeout = atof(argv[2]);
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "map_watch: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(ignore_errors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask | PropertyChangeMask);
    XSync(display, False);
    if (window_there(display, title)) {
        fprintf(stderr, "map_watch: a window \"%s\" is there already\n", title);
        return 1;
    }

    const double start = now_ms();
    const pid_t pid = fork();
    if (pid < 0)
        return 1;
    if (pid == 0) {
        close(ConnectionNumber(display));
        /* Our output is read to its end by whoever runs us; the program's
         * own goes to our stderr. */
        dup2(STDERR_FILENO, STDOUT_FILENO);
        setsid();
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
        }
        if (window_there(display, title)) {
            printf("%.1f %d\n", now_ms() - start, (int)pid);
            return 0;
        }
        const double left = start + timeout - now_ms();
        if (left <= 0) {
            fprintf(stderr, "map_watch: no window \"%s\" after %.0f ms\n", title, timeout);
            printf("- %d\n", (int)pid);
            return 1;
        }
        struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, (int)(left < 50 ? left : 50));
    }
}
