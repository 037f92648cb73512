VARYING vec3 sky_dir;

void MAIN()
{
    sky_dir = VERTEX;
    vec4 clip = VIEWPROJECTION_MATRIX * vec4(CAMERA_POSITION + VERTEX, 1.0);
    // Just inside the far end of the depth range: every body of the scene draws over it.
    clip.z = clip.w * 0.999999;
    POSITION = clip;
}
