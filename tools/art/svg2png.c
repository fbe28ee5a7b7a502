/* Usage: svg2png in.svg out.png [width height] [checker|grey|none]  -- build: gcc svg2png.c $(pkg-config --cflags --libs sdl2 SDL2_image) -o svg2png */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Renders an SVG through SDL_image, lays it over a chosen background and saves the result as a
   PNG. Failures to open, load or save go to stderr and return 1. */
int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s in.svg out.png [width height] [checker|grey|none]\n", argv[0]);
        return 1;
    }
    /* The size counts only when both numbers are given; otherwise 0 by 0 asks for the SVG's own
       size. */
    int w = argc > 4 ? atoi(argv[3]) : 0;
    int h = argc > 4 ? atoi(argv[4]) : 0;
    const char *bg = argc > 5 ? argv[5] : "checker";
    SDL_RWops *rw = SDL_RWFromFile(argv[1], "rb");
    if (!rw) { fprintf(stderr, "open %s: %s\n", argv[1], SDL_GetError()); return 1; }
    SDL_Surface *svg = IMG_LoadSizedSVG_RW(rw, w, h);
    /* The loader leaves the stream open, so it is closed here, before the check, on both paths. */
    SDL_RWclose(rw);
    if (!svg) { fprintf(stderr, "load %s: %s\n", argv[1], IMG_GetError()); return 1; }
    SDL_Surface *out = SDL_CreateRGBSurfaceWithFormat(0, svg->w, svg->h, 32, SDL_PIXELFORMAT_RGBA32);
    if (strcmp(bg, "none") != 0) {
        for (int y = 0; y < out->h; y += 16)
            for (int x = 0; x < out->w; x += 16) {
                SDL_Rect r = { x, y, 16, 16 };
                /* Tiles alternate by the parity of column plus row: (0, 0) gets 110, (16, 0) gets
                   150. */
                Uint8 c = strcmp(bg, "grey") == 0 ? 128 : (((x / 16) + (y / 16)) & 1 ? 150 : 110);
                SDL_FillRect(out, &r, SDL_MapRGBA(out->format, c, c, c, 255));
            }
        SDL_SetSurfaceBlendMode(svg, SDL_BLENDMODE_BLEND);
    } else {
        /* Without blending the blit copies alpha as well, so transparent areas stay transparent in
           the PNG. */
        SDL_SetSurfaceBlendMode(svg, SDL_BLENDMODE_NONE);
    }
    SDL_BlitSurface(svg, NULL, out, NULL);
    if (IMG_SavePNG(out, argv[2]) != 0) { fprintf(stderr, "save: %s\n", IMG_GetError()); return 1; }
    printf("%s -> %s (%dx%d)\n", argv[1], argv[2], svg->w, svg->h);
    SDL_FreeSurface(svg);
    SDL_FreeSurface(out);
    return 0;
}
